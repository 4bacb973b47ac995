/*
 * Stages the student's side of a jump scare according to the player's deathMode. Enter turns her
 * to him and picks the animation; for the frontal kill it also saves the camera's pose and starts
 * scareTime, which In then advances to move the camera each frame. For other modes scareTime stays
 * at -1 and In does nothing.
 */
#include "units/Stu_State_Jump.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/GameRoot.h"
#include "units/FigurePoser.h"
#include "units/JumpScareShot.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
// Numbers come out with six decimals, so 1.5 reads as 1.500000.
std::string VectorText(engine::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}
}  // namespace

Stu_State_Jump::Stu_State_Jump(StudentController* student)
    : StuStateBase(student, UnitState::JUMP, false) {}

void Stu_State_Jump::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    scareTime = -1;
    unit->terror = 9999;
    PlayerController* p = Player();
    if (!p) return;
    Face(p->Pos());
    engine::Log::Warning("玩家方向" + VectorText(p->Pos()) + "玩家方向" + VectorText(p->Forward()));
    engine::Log::Warning(unit->Name() +
                         "跳杀玩家: " + PlayerController::DeathModeName(p->deathMode));
    if (p->deathMode == DeathMode::Assassin) {
        Face(p->Pos());
        unit->PlayAnim("Assassin");
        if (p->San() > 50) p->SetSan(50);
        // The timer fires later, when the player may be gone, so it holds a handle and checks it
        // rather than keeping the raw pointer.
        engine::Handle<PlayerController> who = p;
        GameRoot::CreateTimer(
            [who] {
                if (PlayerController* pl = who.Get()) pl->SetSan(1);
            },
            2, 1, nullptr, p);
    } else if (p->deathMode == DeathMode::Jump) {
        p->LookAt(unit);
        unit->PlayAnim("Jump");
        Face(p->Pos());
        if (engine::Node* cam = p->cam ? p->cam->node() : nullptr) {
            // Saved once, after LookAt, because In moves this same camera and still needs the pose
            // it started from.
            cameraStart.position = cam->position();
            cameraStart.rotation = cam->rotation();
            scareTime = 0;
        }
    }
}

void Stu_State_Jump::In() {
    if (scareTime < 0) return;
    PlayerController* p = Player();
    auto* figure = unit->node()->GetComponentInChildren<FigurePoser>();
    // Returning before the clock advances means the close-up waits, rather than skipping ahead,
    // while the player, camera or figure is absent.
    if (!p || !p->cam || !figure) return;
    scareTime += engine::Time::deltaTime();
    JumpScareShot::Frame(p->cam->node(), figure->node(), cameraStart, scareTime);
}
