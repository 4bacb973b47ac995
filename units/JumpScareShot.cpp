#include "engine/render/JumpScareShot.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/FigureLook.h"
#include "engine/render/FigurePoser.h"

namespace engine {

Pose JumpScareShot::FacePose(const Node* figure, float distance) {
    Pose p;
    if (!figure) return p;
    const Node* head = figure->FindDeep("Skull");
    Vector3 face =
        head ? head->position() : figure->TransformPoint({0, FigureLook::kFaceHeight, 0});
    Vector3 forward = figure->forward();
    p.position = face + forward * distance;
    p.rotation = Quaternion::LookRotation(face - p.position);
    return p;
}

void JumpScareShot::Frame(Node* camera, Node* figure, Pose start, float t) {
    if (!camera || !figure) return;
    // The poser would put its own state back after the animators run; make it hold the scare too.
    if (auto* poser = figure->GetComponent<FigurePoser>()) poser->Hold("Jump");
    FigurePoser::Apply(figure, "Jump", t * 2);
    Pose end = FacePose(figure);
    float k = std::clamp(t / 0.15f, 0.0f, 1.0f);
    k = k * k * (3 - 2 * k);  // a lunge, not a glide
    camera->SetPosition(Vector3::Lerp(start.position, end.position, k));
    camera->SetRotation(Quaternion::Slerp(start.rotation, end.rotation, k));
}

}  // namespace engine
