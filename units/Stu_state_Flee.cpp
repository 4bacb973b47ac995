/*
 * Sends a frightened student to another room, by teleport or at double speed, and leaves her worn
 * out in GRAND. Enter refills terror, drops the carried item and asks Destination for a room;
 * LoginFrame ends a run that lasts too long, and Exit applies the lasting effects on stamina,
 * speed and resistance.
 */
#include "units/Stu_state_Flee.h"

#include "engine/core/Log.h"
#include "framework/Tool.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

Stu_state_Flee::Stu_state_Flee(StudentController* student)
    : StuStateBase(student, UnitState::Flee, false) {}

void Stu_state_Flee::TryDown() {
    if (Prop_Base* item = unit->CarriedProp())
        if (BattleManager* bm = BattleManager::Instance()) bm->TryDownProp(item, unit->Area());
}

AreaPoint* Stu_state_Flee::Destination() {
    AreaPoint* mine = unit->Area();
    PlayerController* p = Player();
    AreaPoint* his = p ? p->Area() : nullptr;
    auto open = [this](const AreaPoint* a) {
        return !a->inLockDoor && !a->IsPipe() && CanMove(const_cast<AreaPoint*>(a));
    };
    AreaPoint* a1 = mine ? mine->RandomAdjacentArea(open) : nullptr;
    AreaPoint* a2 = a1 ? a1->RandomAdjacentArea(
                             [&](const AreaPoint* a) { return open(a) && a != mine && a != his; })
                       : nullptr;
    // A room two steps away is the first choice; failing that, one that neither she nor the player
    // occupies or borders on.
    if (a2) return a2;
    std::vector<AreaPoint*> far;
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (open(a) && a != mine && a != his && !(mine && mine->IsAdjacent(a)) &&
            !(his && his->IsAdjacent(a)))
            far.push_back(a);
    return Tool::RandomTake(far);
}

void Stu_state_Flee::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    // The controller starts a flight when terror is 0 or less, so without the refill she would
    // flee again as soon as this state ended.
    unit->terror = unit->terrorMax;
    TryDown();
    AreaPoint* mine = unit->Area();
    AreaPoint* dest = Destination();
    if (!dest) {
        // Nowhere to run: she rests where she stands.
        engine::Log::Warning(unit->Name() + "从" + (mine ? mine->areaBaseName : "null") +
                             "无处可逃");
        unit->SetState(UnitState::GRAND);
        return;
    }
    unit->SetTargetPoint(dest->RandomEntryPoint());
    engine::Log::Warning(unit->Name() + "从" + (mine ? mine->areaBaseName : "null") + "逃往" +
                         dest->areaBaseName);
    // NoTeleport overrules all three reasons to teleport.
    if (!unit->HasFlag(StuFlagEnum::NoTeleport) &&
        (unit->HasFlag(StuFlagEnum::AlwayTeleport) || (mine && mine->inLockDoor) ||
         unit->InCrawl())) {
        unit->Teleporting();
        unit->PlayAnim("Grand");
        unit->SetState(UnitState::GRAND);
        return;
    }
    if (unit->skill) unit->skill->FillStart();
    unit->PlayAudio(UnitAudioState::Flee, 1);
    unit->SetSpeed(2 * attribute->speed);
    unit->PlayAnim("Flee");
    time = 0;
}

void Stu_state_Flee::LoginFrame() {
    StuStateBase::LoginFrame();
    time += 0.1f;
    // At 0.1 a tick, 30 is about 300 ticks. The state is tested because the base tick may have
    // moved her on already.
    if (time >= 30 && unit->State() == _id) Switch();
}

void Stu_state_Flee::Switch() {
    TryDown();
    unit->SetState(UnitState::GRAND);
}

void Stu_state_Flee::Exit(UnitState) {
    if (IsHunter()) {
        attribute->speed *= 1.2f;
        attribute->resistance += 1;
    }
    // With physicalMax 100 a stamina of 20 falls to -100, while -130 stays.
    unit->SetStamina(std::min(unit->Stamina(), -attribute->physicalMax));
    attribute->resistance += 1;
}
