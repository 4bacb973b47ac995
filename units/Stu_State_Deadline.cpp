/*
 * Places the student close to the player and counts down to the jump kill. The first to arrive
 * starts the music, calls WaitJumpKill and turns the player toward her; one who finds another
 * student already in this state just takes a place 2 m from him on her own side.
 */
#include "units/Stu_State_Deadline.h"

#include "engine/core/Random.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_State_Deadline::Stu_State_Deadline(StudentController* student)
    : StuStateBase(student, UnitState::DEADLINE, false) {
    AddEvent("GameEnd_Stu", [this] { unit->SetState(UnitState::Show); });
}

void Stu_State_Deadline::Enter(UnitState) {
    unit->PlayAnim("Grand");
    waitTime = static_cast<float>(engine::Random::Range(16, 30));
    PlayerController* p = Player();
    if (!p) return;
    bool first = true;
    if (BattleManager* bm = BattleManager::Instance())
        for (const NightUnitRef& r : bm->students)
            if (auto* s = dynamic_cast<StudentController*>(r.Get());
                s && s != unit && s->State() == UnitState::DEADLINE)
                first = false;
    engine::Vector3 point;
    if (first) {
        AudioManaqer::PlayMusic("Gravenstep", 1);
        BattleManager::WaitJumpKill(unit);
        // Called before Forward is read below, so that her place 2 m ahead of him follows his new
        // heading.
        p->LookAt(unit);
        point = p->Pos() + p->Forward() * 2;
    } else {
        engine::Vector3 dir = unit->Pos() - p->Pos();
        dir.y = 0;
        point = p->Pos() + dir.normalized() * 2;
    }
    unit->SetTargetPoint(point);
    unit->SetPos(point);
    Face(p->Pos());
}

bool Stu_State_Deadline::CanSwitch() {
    // Asking has a cost of 0.1, so this must be called once per logic tick; a wait of 16 lasts
    // about 160 calls.
    waitTime -= 0.1f;
    return waitTime < 0;
}

void Stu_State_Deadline::Switch() { BattleManager::JumpKill(unit, DeathMode::None); }
