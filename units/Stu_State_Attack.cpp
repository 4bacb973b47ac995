/*
 * Plays out a student's assault on a locked door. Enter fixes how many blows she has, then the
 * attackCool countdown calls TryAttack twice per blow, once to swing and once to land it, with
 * attackState telling the two apart. When attackCount reaches zero CanSwitch lets her travel on,
 * while unlocking the door returns her to her earlier state.
 */
#include "units/Stu_State_Attack.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Door.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "units/RescueRecord.h"
#include "units/StudentController.h"

Stu_State_Attack::Stu_State_Attack(StudentController* student)
    : StuStateBase(student, UnitState::ATTACK, true) {
    AddCounter("attackCool", 0, [this] { TryAttack(); });
    AddEvent<AreaPoint*>("DoorUnLock", [this](AreaPoint* a) { DoorUnLock(a); });
}

// The odds fall as blows add up: with a minimum of 2 and a maximum of 5 the ratio is 6/4 at none,
// 4/4 at two and 2/4 at four.
bool Stu_State_Attack::CanAttack() const {
    return Chance(static_cast<float>(attribute->attackMaxCount + 1 - attackCount),
                  static_cast<float>(attribute->attackMaxCount + 1 - attribute->attackMinCount));
}

void Stu_State_Attack::Enter(UnitState oldId) {
    StuStateBase::Enter(oldId);
    door = dynamic_cast<Furniture_Door*>(unit->OperateFurniture());
    // Saved before the target point moves to the door, because the teleport in TryAttack must aim
    // at where she was going.
    target = unit->TargetPoint();
    targetArea = BattleManager::WhereArea(target);
    if (Furniture_Door* d = door.Get()) {
        engine::Node* n = d->node();
        const bool front = Tool::InFront(n, unit->node());
        unit->SetTargetPoint(n->position() + n->forward() * (front ? 1.0f : -1.0f));
    }
    attackCount = 0;
    for (int i = 0; i < attribute->attackMaxCount; ++i)
        if (CanAttack()) ++attackCount;
    attackCount = std::max(attackCount, attribute->attackMinCount);
    unit->PlayAudio(UnitAudioState::Attack, 1);
}

void Stu_State_Attack::TryAttack() {
    // The second call of a pair lands the blow; waiting attackSpeed - 2 after the swing's 2 makes
    // one blow per attackSpeed.
    if (attackState == 1) {
        --attackCount;
        attackState = 0;
        int cost = RescueRecord::Rescued("Corvane") ? 600 : 1200;
        if (unit->HasFlag(StuFlagEnum::Strong)) cost *= 2;
        PlayWnd::CostPower(cost, "Image/" + attribute->customIcon);
        SetCounter("attackCool", attribute->attackSpeed - 2);
        return;
    }
    AreaPoint* ta = targetArea.Get();
    // Without blows to count the chance stands on its own: any mystery slips past.
    const float slip = attribute->attackMaxCount > 0
                           ? attribute->mysterious * 0.1f / attribute->attackMaxCount
                           : (attribute->mysterious > 0 ? 1.0f : 0.0f);
    // With mysterious 10 and a maximum of 5 blows the chance is 0.2 per swing; zeroing attackCount
    // then ends the state.
    if (ta && !ta->inLockDoor && engine::Random::Range(0.0f, 1.0f) < slip) {
        unit->SetTargetPoint(target);
        unit->Teleporting();
        attackCount = 0;
        return;
    }
    unit->PlayAnim("Attack");
    SetCounter("attackCool", 2);
    attackState = 1;
    AudioPlayInfo info;
    info.path = "AttackDoor1";
    info.vector = unit->Pos();
    info.space = 1;
    info.range = 40;
    AudioManaqer::PlaySound(info);
    if (Furniture_Door* d = door.Get()) Face(d->node()->position());
}

void Stu_State_Attack::LoginFrame() {
    StuStateBase::LoginFrame();
    unit->SetStamina(unit->Stamina() - 0.1f * attribute->physicalRe);
}

bool Stu_State_Attack::CanSwitch() { return attackCount <= 0; }

void Stu_State_Attack::Switch() { unit->SetState(UnitState::Move); }

void Stu_State_Attack::DoorUnLock(AreaPoint* area) {
    if (area && area->Contain(door.Get())) unit->SetState(OldId());
}

// Without this, leaving mid-swing would make the next visit's first TryAttack count a blow and
// drain power with no swing.
void Stu_State_Attack::Exit(UnitState) { attackState = 0; }
