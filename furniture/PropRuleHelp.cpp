/*
 * Finds rooms and students through BattleManager and carries out the steps that several rules have
 * in common. It keeps no state of its own: it changes the units, bombs and room lists it is given
 * or finds. Lookups that fail give null or false, and the actions built on them then do nothing.
 * Timed effects go through ShowFor, whose step callbacks usually call Toward to spread a change
 * over the ticks.
 */
#include "furniture/PropRuleHelp.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "framework/GameRoot.h"
#include "framework/ResManager.h"
#include "framework/Seam.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "units/PlayerHud.h"
#include "units/StudentController.h"

// The name must match exactly; the first room in list order wins, and empty entries are skipped.
AreaPoint* PropRuleHelp::AreaNamed(const std::string& areaName) {
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a && a->areaName == areaName) return a;
    return nullptr;
}

StudentController* PropRuleHelp::FirstPreferring(const Prop_Base* prop) {
    BattleManager* bm = BattleManager::Instance();
    if (!bm || !prop) return nullptr;
    for (const NightUnitRef& ref : bm->students) {
        // A unit that isn't a student becomes null here and goes to RuleStudent::Of unchecked, so
        // Of has to accept null.
        auto* stu = dynamic_cast<StudentController*>(ref.Get());
        RuleStudent* rs = RuleStudent::Of(stu);
        if (rs && rs->IsPreference(prop)) return stu;
    }
    return nullptr;
}

// Also false when there is no BattleManager.
bool PropRuleHelp::InNight(const std::string& identifier) {
    BattleManager* bm = BattleManager::Instance();
    if (!bm) return false;
    return std::any_of(bm->students.begin(), bm->students.end(), [&](const NightUnitRef& ref) {
        auto* stu = dynamic_cast<StudentController*>(ref.Get());
        return stu && stu->Identifier() == identifier;
    });
}

void PropRuleHelp::Line(const std::string& text, float seconds) {
    engine::Log::Warning("对话: " + text);
    // The play screen may be absent, and then the line reaches only the log.
    if (PlayerHud* hud = Seam<PlayerHud>::Get()) hud->ShowDialogue(text, seconds);
}

void PropRuleHelp::Interest(StudentController* stu, AreaPoint* room, engine::Vector3 point) {
    RuleStudent* rs = RuleStudent::Of(stu);
    if (rs && room) rs->SetInterestPoint(room, point);
}

// The handle is tested before each step and again at the end, so step may use the unit unchecked.
// If the unit is gone, neither its state nor done is touched.
void PropRuleHelp::ShowFor(UnitController* unit, int ticks, std::function<void(int)> step,
                           std::function<void()> done) {
    if (!unit) return;
    const UnitState before = unit->State();
    unit->SetState(UnitState::Show);
    engine::Handle<UnitController> who(unit);
    GameRoot::CreateTimer(
        [who, step](int i) {
            if (who) step(i);
        },
        0.1f, ticks,
        [who, before, done] {
            UnitController* u = who.Get();
            if (!u) return;
            // Only the state is left alone when something else has changed it; done still runs. It
            // comes after the restore, so a state set in done would last.
            if (u->State() == UnitState::Show) u->SetState(before);
            if (done) done();
        },
        unit);
}

// Divides the distance left by the steps left. From 0 to 90 in three steps gives 30, 60, 90; if
// the value is knocked from 60 to 40 before the last step, that step adds 50 and still lands on
// 90. The lower bound of 1 prevents division by zero when i passes n.
float PropRuleHelp::Toward(float now, float target, int i, int n) {
    return now + (target - now) / static_cast<float>(std::max(1, n - i + 1));
}

void PropRuleHelp::SetBombArmed(Prop_Base* bomb, bool armed) {
    if (!bomb) return;
    if (auto* src = bomb->node()->GetComponent<engine::AudioSource>()) src->SetEnabled(armed);
    // Both parts are optional: a bomb without a sound source or a second child skips that part.
    if (bomb->node()->childCount() > 1) bomb->node()->GetChild(1)->SetActive(armed);
}

// Searches every room and removes repeated entries too. The armed look is unchanged, so callers
// pair this with SetBombArmed.
bool PropRuleHelp::ForgetBomb(Prop_Base* bomb) {
    size_t removed = 0;
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a)
            removed += std::erase_if(
                a->bomb, [bomb](const engine::Handle<Prop_Base>& h) { return h.Get() == bomb; });
    return removed > 0;
}

Prop_Base* PropRuleHelp::MakeProp(const std::string& path, engine::Vector3 at) {
    engine::Node* made = ResManager::LoadTemplate(path, true, at);
    Prop_Base* item = made ? made->GetComponent<Prop_Base>() : nullptr;
    if (!item) {
        engine::Log::Error("道具模板无法加载: " + path);
        // The node was already created, so it is destroyed rather than left in the scene without
        // an item.
        if (made) engine::Object::Destroy(made);
    }
    return item;
}

// The result can still be null when neither lookup finds a room, as CallTo checks.
AreaPoint* PropRuleHelp::RoomOf(Furniture_Base* furn) {
    if (AreaPoint* a = furn->area.Get()) return a;
    return BattleManager::WhereArea(furn->node()->position());
}

// Both lookups come before any change, so a failed call leaves the student as she was.
void PropRuleHelp::CallTo(Furniture_Base* furn, StudentController* stu) {
    AreaPoint* room = RoomOf(furn);
    RuleStudent* rs = RuleStudent::Of(stu);
    if (!room || !rs) return;
    stu->SetTargetPoint(room->RandomEntryPoint());
    rs->Teleporting();
    rs->SetInterestPoint(room, furn->node()->position());
}
