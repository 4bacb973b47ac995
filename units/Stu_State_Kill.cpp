/*
 * Stalks the player from behind at half speed. The track countdown keeps her target at his back
 * while she sees him, and the tick turns the stalking into a chase, a search or a door attack as
 * things change. The kill comes when waitTime runs out or she gets close, or at once when he hides
 * or goes to the monitor within reach.
 */
#include "units/Stu_State_Kill.h"

#include "engine/core/Random.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Door.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_State_Kill::Stu_State_Kill(StudentController* student)
    : StuStateBase(student, UnitState::KILL, true) {
    AddCounter("track", 0, [this] {
        if (lossTarget) return;
        // One unit behind his back, renewed each time the countdown ends until lossTarget stops
        // it.
        if (PlayerController* p = Player()) unit->SetTargetPoint(p->Pos() - p->Forward());
        SetCounter("track", 1);
    });
    AddEvent("Blackout", [this] { unit->SetState(UnitState::DEADLINE); });
    AddEvent("ToMonitor_Stu", [this] {
        if (JumpDis()) BattleManager::JumpKill(unit, DeathMode::None);
    });
    AddEvent("EnterHide_Stu", [this] {
        if (!JumpDis()) return;
        StepToPlayer();
        BattleManager::JumpKill(unit, DeathMode::None);
    });
}

void Stu_State_Kill::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    unit->PlayAnim(unit->InCrawl() ? "Crawl_Grand" : "Look");
    // An ignoble of 5 gives a wait between 9 and 11; a large value can make it negative, so the
    // first check already passes.
    waitTime = 15 - attribute->ignoble * engine::Random::Range(0.8f, 1.2f);
    lossTarget = false;
    unit->SetSpeed(0.5f * attribute->speed);
    unit->PlayAudio(UnitAudioState::Chase, 0);
}

void Stu_State_Kill::LoginFrame() {
    StuStateBase::LoginFrame();
    PlayerController* p = Player();
    if (!p || unit->State() != _id) return;
    if (!lossTarget && !unit->CanLookPlayer()) {
        lossTarget = true;
        // Aimed once at where he is as sight breaks; track no longer updates it, so arriving there
        // means the trail is lost.
        unit->SetTargetPoint(p->Pos());
    }
    // Both facing the same way gives an angle near 0, so she is unnoticed behind him; 90 or more
    // means he has turned toward her, unless ViewPad is set.
    if (engine::Vector3::Angle(unit->Forward(), p->Forward()) >= 90 && !BattleManager::ViewPad) {
        unit->SetState(UnitState::Chase);
        return;
    }
    if (lossTarget && unit->arrive) {
        unit->PlayAudio(UnitAudioState::LostTarget, 0);
        unit->SetState(UnitState::PATROL);
        return;
    }
    if (auto* door = dynamic_cast<Furniture_Door*>(unit->OperateFurniture());
        door && door->lockDoor)
        unit->SetState(UnitState::ATTACK);
}

bool Stu_State_Kill::CanSwitch() {
    waitTime -= 0.1f;
    PlayerController* p = Player();
    return waitTime < 0 || (p && Tool::LoginDis(p, unit) < 1);
}

void Stu_State_Kill::Switch() {
    // If CanJump refuses she stays in this state, and a later check can try again.
    if (CanJump()) BattleManager::JumpKill(unit, DeathMode::None);
}

void Stu_State_Kill::Exit(UnitState) { unit->SetSpeed(attribute->speed); }
