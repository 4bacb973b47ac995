/*
 * Applies an item's effect to the student who takes or carries it, mostly by lowering her sanity
 * and buying time in which she is no threat. Pick-up rules act once, and some start timers that
 * look the student up again through a handle; update rules scale their change by the frame time.
 * Small helpers wrap RuleStudent, which a student may lack. Table ties the functions to their
 * keys, and one function can serve several items.
 */
#include "furniture/PropStudentRules.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/GameRoot.h"
#include "framework/Tool.h"
#include "furniture/Firniture_Bookshelf.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/StudentController.h"

namespace {

using Rule = Prop_Base::StudentRule;

// A drink takes 5 s, in steps of 0.1 s.
constexpr int kDrinkTicks = 50;

// How long a student given a calming item leaves the player alone; shorter on harder nights.
int IdleTime() { return Prop_Base::_idleTime - 4 * Prop_Base::Difficulty(); }

// Does nothing for a student without a RuleStudent, so the rules below can call it unchecked.
void SetNoThreat(StudentController* stu, int seconds) {
    if (RuleStudent* rs = RuleStudent::Of(stu)) rs->SetNoThreat(seconds);
}

// Changes the base speed itself, so effects multiply: two Food items leave 0.7 * 0.7 = 0.49 of it.
void ScaleSpeed(StudentController* stu, float factor) {
    if (RuleStudent* rs = RuleStudent::Of(stu)) rs->SetBaseSpeed(rs->BaseSpeed() * factor);
}

// Falls back to 0, which makes Food set stamina to zero for a student without a RuleStudent.
float PhysicalRe(StudentController* stu) {
    RuleStudent* rs = RuleStudent::Of(stu);
    return rs ? rs->PhysicalRe() : 0;
}

bool Water(Prop_Base* p, StudentController* stu) {
    RuleStudent* rs = RuleStudent::Of(stu);
    if (!rs || !rs->IsPreference(p)) {
        // Not hers: she takes it to the one who wants it.
        StudentController* owner = PropRuleHelp::FirstPreferring(p);
        if (owner) PropRuleHelp::Interest(stu, owner->Area(), owner->Pos());
        return false;
    }
    // Harder nights weaken the drink, but only up to difficulty 2: the loss is 55 at 0, about 36.7
    // at 1 and 27.5 from 2 on.
    stu->SetSan(stu->San() - 110.0f / static_cast<float>(std::min(Prop_Base::Difficulty(), 2) + 2));
    stu->SetState(UnitState::Show);
    stu->PlayAnim("Drink", 0);
    // With no sanity left the drink is used up, but the flight, the stamina change and the
    // threat-free time are all left out.
    if (stu->San() <= 0) return true;
    engine::Handle<StudentController> who(stu);
    GameRoot::CreateTimer(
        [who] {
            // She flees after 5 seconds only if she is still on show; a state set by something
            // else in the meantime is kept.
            if (who && who->State() == UnitState::Show) who->SetState(UnitState::Flee);
        },
        5, 1, nullptr, stu);
    // Stamina is set outright, not reduced, so what she had before doesn't matter.
    stu->SetStamina(-30 * rs->PhysicalRe());
    stu->PlayAudio(UnitAudioState::Other1, 1);
    rs->SetNoThreat(IdleTime());
    rs->SetSkillCool(60);
    return true;
}

// The fraction of the charge is dropped: a value of 12.9 gives n = 12, so 54 seconds without
// threat and 12 sanity lost. At the full 30 it is 90 seconds and 30 sanity.
bool SwissRoll(Prop_Base* p, StudentController* stu) {
    const int n = static_cast<int>(p->value);
    RuleStudent* rs = RuleStudent::Of(stu);
    SetNoThreat(stu, 2 * n + 30);
    stu->SetSan(stu->San() - static_cast<float>(n));
    // Reads the time back for the log, or uses the computed figure when there is no RuleStudent.
    const int idle = rs ? rs->NoThreat() : 2 * n + 30;
    engine::Log::Warning("无威胁" + std::to_string(idle));
    engine::Handle<StudentController> who(stu);
    // Terror falls a second later, and the student is looked up again then because she may be
    // gone.
    GameRoot::CreateTimer(
        [who] {
            RuleStudent* r = RuleStudent::Of(who.Get());
            if (!r) return;
            r->SetTerror(r->Terror() - 200);
            engine::Log::Warning("terror-200" + std::to_string(r->Terror()) + "无威胁" +
                                 std::to_string(r->NoThreat()));
        },
        1, 1, nullptr, stu);
    return true;
}

// Unlike the player's cup, this one restores stamina to its maximum and leaves sanity alone.
// ShowFor checks the student before each step, and the cup is renamed only at the end, if it still
// exists.
bool CoffeeCup(Prop_Base* p, StudentController* stu) {
    stu->PlayAnim("Drink", 0);
    AudioPlayInfo info;
    info.path = "Drink";
    info.space = 1;
    info.vector = stu->Pos();
    AudioManaqer::PlaySound(info);
    engine::Handle<StudentController> who(stu);
    engine::Handle<Prop_Base> cup(p);
    PropRuleHelp::ShowFor(
        stu, kDrinkTicks,
        [who](int i) {
            who->SetStamina(
                PropRuleHelp::Toward(who->Stamina(), who->attribute->physicalMax, i, kDrinkTicks));
        },
        [cup] {
            if (cup) cup->propName = "CoffeeCupVoid";
        });
    return false;
}

bool SexBook(Prop_Base*, StudentController* stu) {
    NightUnit* player = BattleManager::Player.Get();
    auto* pu = dynamic_cast<UnitController*>(player);
    // The first test on the area keeps two units that are both in no room from counting as
    // together.
    if (pu && pu->Area() && pu->Area() == stu->Area()) SetNoThreat(stu, 32);
    AreaPoint* room = PropRuleHelp::AreaNamed("教室");
    if (!room) return false;
    for (const auto& h : room->checkPoint) {
        auto* shelf = dynamic_cast<Firniture_Bookshelf*>(h.Get());
        // Check points of other kinds and shelves that already hold an item are passed over. She
        // heads for the first free shelf; if there is none, her state doesn't change.
        if (!shelf || shelf->Prop()) continue;
        PropRuleHelp::Interest(stu, room, shelf->node()->position());
        stu->SetState(UnitState::Move);
        break;
    }
    return false;
}

// Returns 0.2 stamina a second, or 12 a minute, while the rule keeps running.
bool SexBookUpdate(Prop_Base*, StudentController* stu) {
    stu->SetStamina(stu->Stamina() + 0.2f * engine::Time::deltaTime());
    return false;
}

// The pillow isn't used up, so PillowUpdate can go on draining her afterwards.
bool Pillow(Prop_Base*, StudentController* stu) {
    stu->crazy = false;
    SetNoThreat(stu, 999);
    return false;
}

// Sanity sinks by 0.33 a second until it is under 10, when another 100 goes at once. Starting from
// 100, that point comes after about 273 seconds.
bool PillowUpdate(Prop_Base*, StudentController* stu) {
    stu->SetSan(stu->San() - 0.33f * engine::Time::deltaTime());
    if (stu->San() < 10) stu->SetSan(stu->San() - 100);
    return false;
}

// Anything short of a full charge has no effect here. The player's update stops at exactly 100, so
// a finished item passes this test.
bool Sunmote(Prop_Base* p, StudentController* stu) {
    if (p->value >= 100) stu->SetSan(stu->San() - 100);
    return false;
}

// Drains 0.8 sanity a second, 48 a minute, whatever the charge.
bool SunmoteUpdate(Prop_Base*, StudentController* stu) {
    stu->SetSan(stu->San() - 0.8f * engine::Time::deltaTime());
    return false;
}

bool Rescuing(Prop_Base*, StudentController* stu) {
    stu->SetSan(stu->San() - 100);
    return true;
}

// Taking the bomb removes it from its room's list and turns off its sound and marker, the same as
// when the player picks it up. It isn't used up.
bool Bomb(Prop_Base* p, StudentController*) {
    PropRuleHelp::ForgetBomb(p);
    PropRuleHelp::SetBombArmed(p, false);
    return false;
}

// The stamina figure is three times that of Water, and the base speed stays at 70% after the
// threat-free time ends, as nothing here restores it.
bool Food(Prop_Base*, StudentController* stu) {
    stu->SetSan(stu->San() - 35);
    ScaleSpeed(stu, 0.7f);
    stu->SetStamina(-90 * PhysicalRe(stu));
    stu->PlayAudio(UnitAudioState::Other1, 1);
    SetNoThreat(stu, IdleTime());
    stu->SetState(UnitState::GRAND);
    return true;
}

bool FoodBad(Prop_Base* p, StudentController* stu) {
    // The cook tastes her failure too.
    if (StudentController* cook = p->relatedUnit.Get()) cook->SetSan(cook->San() - 35);
    // If the eater is also the cook, both deductions fall on her and she loses 70. Unlike Food,
    // this fills her stamina and makes her a quarter faster.
    stu->SetSan(stu->San() - 35);
    stu->SetStamina(stu->attribute->physicalMax);
    ScaleSpeed(stu, 1.25f);
    stu->PlayAudio(UnitAudioState::Other1, 1);
    SetNoThreat(stu, IdleTime());
    stu->SetState(UnitState::GRAND);
    return true;
}

// The 32 seconds without threat are granted before the room is looked up, so they hold even when
// that room doesn't exist.
bool Cycle(Prop_Base*, StudentController* stu) {
    SetNoThreat(stu, 32);
    AreaPoint* gym = PropRuleHelp::AreaNamed("健身房A");
    if (!gym) return false;
    PropRuleHelp::Interest(stu, gym, gym->RandomPoint());
    stu->SetState(UnitState::Move);
    return false;
}

// The one rule here that raises sanity, by 22; it also makes her faster for good, through the base
// speed.
bool Receipt(Prop_Base*, StudentController* stu) {
    stu->SetSan(stu->San() + 22);
    ScaleSpeed(stu, 1.25f);
    stu->PlayAudio(UnitAudioState::Other1, 1);
    return true;
}

}  // namespace

// Keys are case-sensitive, so "receipt_Up" must keep its small letter. The four cycles share one
// function, as do the headset and the microphone.
std::map<std::string, Rule> PropStudentRules::Table() {
    return {
        {"Water_Up", Water},
        {"SwissRoll_Up", SwissRoll},
        {"CoffeeCup_Up", CoffeeCup},
        {"SexBook_Up", SexBook},
        {"SexBook_Update", SexBookUpdate},
        {"Pillow_Up", Pillow},
        {"Pillow_Update", PillowUpdate},
        {"Sunmote_Up", Sunmote},
        {"Sunmote_Update", SunmoteUpdate},
        {"Headset_Up", Rescuing},
        {"Bomb_Up", Bomb},
        {"Food_Up", Food},
        {"FoodBad_Up", FoodBad},
        {"Microphone_Up", Rescuing},
        {"Cycle1_Up", Cycle},
        {"Cycle2_Up", Cycle},
        {"Cycle3_Up", Cycle},
        {"Cycle4_Up", Cycle},
        {"receipt_Up", Receipt},
    };
}
