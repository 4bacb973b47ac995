/*
 * Runs a student after the player by re-aiming at him on a short countdown until sight is lost,
 * then lets her finish the walk to the last point. The logic tick handles locked doors, exhaustion
 * and a lost trail, while coming near enough leads to Jump through Switch or through the player's
 * hide and monitor events. Another countdown frees her when she is stuck.
 */
#include "units/Stu_State_Chase.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "furniture/Furniture_Door.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/DialogueLine.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_State_Chase::Stu_State_Chase(StudentController* student)
    : StuStateBase(student, UnitState::Chase, true) {
    AddCounter("MinContinue", 3);
    AddCounter("Look", 0, [this] { Look(); });
    AddCounter("lastRecord", 1, [this] { LastRecord(); });
    AddEvent("EnterHide_Stu", [this] {
        // Tested before StepToPlayer, which itself puts her 2 m from him and would leave a later
        // distance test with nothing to decide.
        if (!JumpDis()) return;
        StepToPlayer();
        Jump();
    });
    AddEvent("ToMonitor_Stu", [this] {
        if (JumpDis() && unit->CanLookPlayer()) Jump();
    });
}

const char* Stu_State_Chase::Hint(StuTerrorEnum terror) {
    switch (terror) {
        case StuTerrorEnum::Flash: return "惧怕闪光，快朝他反复开关手电筒";
        case StuTerrorEnum::Noise: return "惧怕噪音，快开启广播/声呐";
        case StuTerrorEnum::Cold: return "惧怕寒冷，快降低房间温度";
        case StuTerrorEnum::Monitor: return "惧怕监控注视，现在先跑！";
        case StuTerrorEnum::NotHave: break;
    }
    return "没有弱点，快跑！";
}

void Stu_State_Chase::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    unit->PlayAnim(unit->InCrawl() ? "Crawl" : "Move");
    lossTarget = false;
    // A StoredDiff of 2 gives 1.5 times attribute->speed; Exit puts the plain speed back.
    unit->SetSpeed((1 + 0.25f * StoredDiff()) * attribute->speed);
    unit->PlayAudio(UnitAudioState::Chase, 0);
    if (Diff() <= 1 && !BattleManager::Outage() && attribute->AttrCfg)
        DialogueLine::Show(attribute->name + Hint(attribute->AttrCfg->terrorType), 3);
}

void Stu_State_Chase::Look() {
    if (lossTarget) return;
    SetCounter("Look", 0.3f);
    PlayerController* p = Player();
    if (!p) return;
    // Set before the sight check below, so when sight fails she still heads for a point half a
    // metre ahead of where he was at that moment.
    unit->SetTargetPoint(p->Pos() + p->Forward() * 0.5f);
    Face(p->Pos());
    if (CanJump() && engine::Random::Range(0.0f, 100.0f) < 50)
        unit->PlayAudio(UnitAudioState::Chase, 0);
    if (!unit->CanLookPlayer()) lossTarget = true;
}

void Stu_State_Chase::LoginFrame() {
    if (auto* door = dynamic_cast<Furniture_Door*>(unit->OperateFurniture());
        door && door->lockDoor) {
        unit->SetState(UnitState::ATTACK);
        return;
    }
    StuStateBase::LoginFrame();
    // The base tick can change the state, for instance when a countdown fires; going on would
    // overwrite that with one of the transitions below.
    if (unit->State() != _id) return;
    unit->SetStamina(unit->Stamina() - 0.08f * attribute->physicalRe);
    if ((*this)["MinContinue"] <= 0 && unit->Exhausted()) {
        unit->SetState(UnitState::GRAND);
        return;
    }
    if (lossTarget && unit->arrive) {
        unit->PlayAudio(UnitAudioState::LostTarget, 0);
        unit->SetState(UnitState::PATROL);
    }
}

bool Stu_State_Chase::CanSwitch() { return JumpDis(); }

void Stu_State_Chase::Switch() {
    if (CanJump()) Jump();
}

// During a blackout the kill is put off to DEADLINE, which holds its own wait before calling
// JumpKill.
void Stu_State_Chase::Jump() {
    if (!BattleManager::BlackOut()) {
        BattleManager::JumpKill(unit, DeathMode::None);
        return;
    }
    unit->SetState(UnitState::DEADLINE);
    if (PlayerController* p = Player()) p->deathMode = DeathMode::Jump;
}

void Stu_State_Chase::LastRecord() {
    SetCounter("lastRecord", 1);
    const engine::Vector3 me = unit->Pos();
    // Nudge stands last because it counts a lag and shifts her target, which must not happen
    // unless she has barely moved and noThreat is below 1. Moving again does not clear lagsCount
    // here, so separate lags add up.
    if (engine::Vector3::HorizontalDistance(me, lastRecordPos) < 0.1f && unit->noThreat < 1 &&
        Nudge(lagsCount)) {
        if (AreaPoint* a = unit->Area()) {
            unit->SetTargetPoint(a->RandomEntryPoint());
            unit->Teleporting();
        }
        Trans(UnitState::GRAND);
    }
    lastRecordPos = me;
}

void Stu_State_Chase::Exit(UnitState) { unit->SetSpeed(attribute->speed); }
