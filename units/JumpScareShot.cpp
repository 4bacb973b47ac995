#include "units/JumpScareShot.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "units/FigureLook.h"
#include "units/FigurePoser.h"

engine::Pose JumpScareShot::FacePose(const engine::Node* figure, float distance) {
    engine::Pose p;
    if (!figure) return p;
    const engine::Node* head = figure->FindDeep("Skull");
    engine::Vector3 face =
        head ? head->position() : figure->TransformPoint({0, FigureLook::kFaceHeight, 0});
    engine::Vector3 forward = figure->forward();
    p.position = face + forward * distance;
    p.rotation = engine::Quaternion::LookRotation(face - p.position);
    return p;
}

void JumpScareShot::Frame(engine::Node* camera, engine::Node* figure, engine::Pose start, float t) {
    if (!camera || !figure) return;
    // The poser would put its own state back after the animators run; make it hold the scare too.
    if (auto* poser = figure->GetComponent<FigurePoser>()) poser->Hold("Jump");
    FigurePoser::Apply(figure, "Jump", t * 2);
    engine::Pose end = FacePose(figure);
    float k = std::clamp(t / 0.15f, 0.0f, 1.0f);
    k = k * k * (3 - 2 * k);  // a lunge, not a glide
    camera->SetPosition(engine::Vector3::Lerp(start.position, end.position, k));
    camera->SetRotation(engine::Quaternion::Slerp(start.rotation, end.rotation, k));
}
