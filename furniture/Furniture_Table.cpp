/*
 * Runs a surface with a single prop slot, and the stage built on top of it. BaseOp compares what
 * the unit carries with what lies in the slot and puts down, picks up or swaps, while PickDown
 * fills the slot and links prop and table to each other. Awake lays out an authored prop, and
 * Start looks up a row by furniture name that can take over the operation. On the stage, laying
 * down a Battery runs PowerStage, which puts a microphone in the slot and starts the per-frame
 * calling of its student or of anyone near.
 */
#include "furniture/Furniture_Table.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/ResManager.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

using Action = Furniture_Base::FurnAction<Furniture_Table>;

// A stage without a student calls out to anyone this often.
constexpr float kStageCall = 10;

// Expects BaseOp to have laid the battery in the slot already. The battery is used up there and
// the microphone takes its place.
void PowerStage(Furniture_Table* f) {
    if (Prop_Base* battery = f->Prop()) battery->Dead();
    f->PickDown(PropRuleHelp::MakeProp("Prop/Microphone", f->node()->position()));
    // Set before the student is looked up, so a stage without one still runs its update and sends
    // out waves.
    f->inOperate = true;
    auto* stu = dynamic_cast<StudentController*>(f->student.Get());
    RuleStudent* rs = RuleStudent::Of(stu);
    if (!stu) return;
    stu->SetStamina(stu->attribute->physicalMax);
    if (rs) rs->SetNoThreat(999);
    stu->crazy = false;
    PropRuleHelp::CallTo(f, stu);
    stu->PlayAudio(UnitAudioState::Move, 0);
}

Action StageRow() {
    Action a;
    a._Start = [](Furniture_Table* f) {
        f->PickDown(PropRuleHelp::MakeProp("Prop/Battery", f->node()->position()));
    };
    a._CanOperate = [](Furniture_Table* f, NightUnit* who) {
        Prop_Base* held = who ? who->CarriedProp() : nullptr;
        // Either kind of battery is accepted from any unit, without asking the base class.
        if (Prop_Base::IsTargetProp(held, "Battery") ||
            Prop_Base::IsTargetProp(held, "BatteryVoid"))
            return true;
        // Taking the BatteryVoid away needs empty hands.
        if (!held && Prop_Base::IsTargetProp(f->Prop(), "BatteryVoid")) return true;
        // The microphone answers only to the student this stage belongs to.
        return Prop_Base::IsTargetProp(f->Prop(), "Microphone") && f->student.Is(who);
    };
    a._Operate = [](Furniture_Table* f) {
        NightUnit* who = f->unit.Get();
        Prop_Base* held = who ? who->CarriedProp() : nullptr;
        // Tested first, so a carried BatteryVoid is simply put down or swapped, without the spoken
        // line, whatever lies on the stage.
        if (Prop_Base::IsTargetProp(held, "BatteryVoid")) {
            f->BaseOp();
        } else if (Prop_Base::IsTargetProp(f->Prop(), "BatteryVoid")) {
            f->BaseOp();
            PropRuleHelp::Line("电池....哪里有电源呢", 3);
        } else if (Prop_Base::IsTargetProp(held, "Battery")) {
            // Must run before PowerStage, because it moves the battery from the unit's hands into
            // the slot where PowerStage looks for it.
            f->BaseOp();
            PowerStage(f);
        } else if (Prop_Base::IsTargetProp(f->Prop(), "Microphone")) {
            f->BaseOp();
            if (f->anim) f->anim->SetEnabled(true);
            if (f->audio) f->audio->SetEnabled(true);
            if (auto* u = dynamic_cast<UnitController*>(who)) u->SetSan(u->San() - 100);
        }
    };
    a._InOperateUpdate = [](Furniture_Table* f) {
        if (auto* stu = dynamic_cast<StudentController*>(f->student.Get())) {
            // She is called only when she is outside the stage's room and in the GRAND state, so a
            // student busy with something else is left alone. A stage with a student returns here
            // and sends no waves.
            if (stu->Area() != PropRuleHelp::RoomOf(f) && stu->State() == UnitState::GRAND)
                PropRuleHelp::Interest(stu, PropRuleHelp::RoomOf(f), f->node()->position());
            return;
        }
        f->time += engine::Time::deltaTime();
        if (f->time < kStageCall) return;
        // Back to zero rather than down by kStageCall, so the part of a frame beyond ten seconds
        // is dropped.
        f->time = 0;
        AudioManaqer::WaveInfo wave;
        wave.point = f->node()->position();
        wave.range = 20;
        wave.time = 10;
        AudioManaqer::StartWave(wave);
    };
    return a;
}

}  // namespace

std::map<std::string, Action> Furniture_Table::furnData = {
    {"Stage", StageRow()},
};

// Passing null empties the slot and does nothing more.
void Furniture_Table::PickDown(Prop_Base* item) {
    prop.Set(item);
    if (!item) return;
    // Parented before it is placed, since the position and angles below are relative to the table.
    item->node()->SetParent(node(), false);
    item->table = engine::Handle<Furniture_Table>(this);
    // Each factor scales an extent, so with extents.x of 0.4 the item lies at most 0.2 from the
    // centre along x. Its height is that of rect.center.
    float u = engine::Random::Range(-0.5f, 0.5f), v = engine::Random::Range(-0.5f, 0.5f);
    item->node()->SetLocalPosition(rect.center +
                                   engine::Vector3(rect.extents.x * u, 0, rect.extents.z * v));
    item->node()->SetLocalEulerAngles({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
}

// With a free slot the carried prop, if any, is put down. With a prop lying there it is picked up,
// and a prop already in hand takes its place.
void Furniture_Table::BaseOp() {
    PlayerController::PlaySound("Gear");
    auto* who = dynamic_cast<UnitController*>(unit.Get());
    if (!who) return;
    Prop_Base* lying = Prop();
    if (!lying) {
        if (Prop_Base* put = who->PickDownProp()) PickDown(put);
        return;
    }
    // The hands are emptied before the lying prop is picked up. Until PickDown at the end, the
    // carried prop is known only to this variable.
    Prop_Base* held = who->PickDownProp();
    // The slot is free before the pick-up runs, so a rule that uses the item up finds no table.
    prop.Set(nullptr);
    // Undoes the link that PickDown made, so the prop no longer names this table once it is
    // carried.
    lying->table = {};
    who->PickUpProp(lying);
    if (held) PickDown(held);
}

void Furniture_Table::Look(NightUnit* player) {
    // The carried prop wins, so a swap is announced as a put-down. With nothing in hand or on the
    // table, desc keeps its former text.
    if (Prop_Base* carried = player ? player->CarriedProp() : nullptr)
        desc = "放下[" + carried->showName + "]";
    else if (Prop_Base* lying = Prop())
        desc = "拿起[" + lying->showName + "]";
}

bool Furniture_Table::Outline(NightUnit* who, bool state) {
    const bool shown = Furniture_Base::Outline(who, state);
    // The lying prop is outlined along with its table, but the result is that of the table alone.
    if (Prop_Base* lying = Prop()) lying->Outline(dynamic_cast<UnitController*>(who), state);
    return shown;
}

bool Furniture_Table::CanOperate(NightUnit* who) {
    // Checked ahead of any row, so the pick-up delay holds for the stage as well.
    if (who && who->PickCD() > 0) return false;
    if (action._CanOperate) return action._CanOperate(this, who);
    // A plain table needs something to act on: a prop in the unit's hands or one in the slot.
    return Furniture_Base::CanOperate(who) && ((who && who->CarriedProp()) || Prop());
}

void Furniture_Table::Operate() {
    // A row takes the place of BaseOp and calls it itself where props should change hands.
    if (action._Operate)
        action._Operate(this);
    else
        BaseOp();
}

void Furniture_Table::InOperateUpdate() {
    if (action._InOperateUpdate) action._InOperateUpdate(this);
}

void Furniture_Table::Awake() {
    Furniture_Base::Awake();
    // The authored prop already fills the slot; passing it through PickDown gives it the parent,
    // the table link and a random place.
    if (Prop_Base* authored = Prop()) PickDown(authored);
}

void Furniture_Table::Start() {
    auto it = furnData.find(FurnitureName());
    // Without a row of its own, a table falls back to BaseOp and the plain check.
    action = it != furnData.end() ? it->second : FurnAction<Furniture_Table>{};
    if (action._Start) action._Start(this);
}
