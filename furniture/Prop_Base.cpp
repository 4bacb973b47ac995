/*
 * Runs the behaviour of a portable item by looking up rules in two static maps, one for students
 * and one for the player, keyed by propName plus a suffix. Awake caches the per-frame rules,
 * Handle runs the pick-up or put-down rule and records the holder, and Update calls the cached
 * rule that fits whoever holds the item. A pick-up first detaches the item from its former table,
 * hand or flight, so that the links on both sides stay in agreement.
 */
#include "furniture/Prop_Base.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Table.h"
#include "furniture/PropPlayerRules.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/PropStudentRules.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {
const bool kProp = engine::TypeRegistry::Component<Prop_Base>("Prop_Base")
                       .Field("showName", &Prop_Base::showName)
                       .Field("propName", &Prop_Base::propName)
                       .Field("vector", &Prop_Base::vector)
                       .Field("angle", &Prop_Base::angle)
                       .Field("scale", &Prop_Base::scale)
                       .Field("value", &Prop_Base::value)
                       .Done();
}  // namespace

// Filled during static initialisation, whose order across source files is unspecified, so the two
// Table() functions cannot rely on globals defined elsewhere.
std::map<std::string, Prop_Base::StudentRule> Prop_Base::dicStudentPick = PropStudentRules::Table();
std::map<std::string, Prop_Base::PlayerRule> Prop_Base::dicPlayerPick = PropPlayerRules::Table();

int Prop_Base::Difficulty() {
    // A negative Diff means not read yet. Without a GameRoot the result is 1, with one but no
    // archive it is 0.
    if (Diff < 0) {
        const ArchivesData_SO* a = ArchivesData_SO::playArchive();
        Diff = GameRoot::Instance() ? (a ? a->difficulty : 0) : 1;
    }
    return Diff;
}

bool Prop_Base::IsTargetProp(const Prop_Base* prop, const std::string& name) {
    return prop && prop->alive() && prop->propName == name;
}

bool Prop_Base::Outline(UnitController* who, bool state) {
    if (who && who->IsPlayer())
        Tool::StartSetMat(renderers).Set("_WhiteFocusOutline", state ? 1 : 0).End();
    return state;
}

void Prop_Base::LeaveWhereItWas(UnitController* taker) {
    // An item is in one place only: a hand, a table, or on its way to one.
    GameRoot::RemoveMover(this);
    // Cleared only if the table still points at this item, so an outdated link cannot empty a
    // table that has since received another one.
    if (Furniture_Table* t = table.Get(); t && t->Prop() == this) t->prop.Set(nullptr);
    table = {};
    if (UnitController* before = unit.Get();
        before && before != taker && before->CarriedProp() == this)
        before->SetCarriedProp(nullptr);
    // An armed bomb carried off is armed nowhere, whoever takes it.
    if (PropRuleHelp::ForgetBomb(this)) PropRuleHelp::SetBombArmed(this, false);
}

bool Prop_Base::Handle(UnitController* who, bool ispickUp) {
    // Has to run before unit is overwritten, because it reads unit to find the former holder.
    if (ispickUp) LeaveWhereItWas(who);
    unit = who;
    Outline(who, false);
    engine::Log::Warning("拾取的道具" + propName);  // ordinary, not an error
    const std::string key = propName + (ispickUp ? "_Up" : "_Down");
    bool usedUp = false;
    if (auto* player = dynamic_cast<PlayerController*>(who)) {
        if (auto it = dicPlayerPick.find(key); it != dicPlayerPick.end())
            usedUp = it->second(this, player);
    } else if (auto* stu = dynamic_cast<StudentController*>(who)) {
        auto it = dicStudentPick.find(key);
        // A student's rule also needs IsRelate to accept the item. Otherwise the item still
        // changes hands, but no rule runs and the result is false.
        if (it != dicStudentPick.end() && stu->IsRelate(this)) usedUp = it->second(this, stu);
    }
    // Only a held item keeps running its "_Update" rule.
    if (!ispickUp) unit = {};
    return usedUp;
}

void Prop_Base::SetHolder(UnitController* who) { unit = who; }

void Prop_Base::Dead() {
    if (Furniture_Table* t = table.Get(); t && t->Prop() == this) t->prop.Set(nullptr);
    table = {};
    engine::Object::Destroy(node());
}

void Prop_Base::Awake() {
    const std::string key = propName + "_Update";
    // An item without an "_Update" entry leaves the function empty, which is why Update tests it
    // before the call.
    if (auto it = dicStudentPick.find(key); it != dicStudentPick.end())
        propStudentUpdate = it->second;
    if (auto it = dicPlayerPick.find(key); it != dicPlayerPick.end()) propPlayerUpdate = it->second;
    // Looks are composed of many shapes: the highlight takes all of them.
    renderers = node()->GetComponentsInChildren<engine::MeshRenderer>(true);
}

void Prop_Base::Update() {
    UnitController* holder = unit.Get();
    if (!holder) return;
    if (auto* player = dynamic_cast<PlayerController*>(holder)) {
        if (propPlayerUpdate) propPlayerUpdate(this, player);
    } else if (auto* stu = dynamic_cast<StudentController*>(holder)) {
        if (propStudentUpdate) propStudentUpdate(this, stu);
    }
}
