/*
 * Gives each item its effect on the player when he picks it up, puts it down or holds it. Short
 * effects change the item, the player or the item's owner at once. Drinks and meals instead start
 * a timed show through PropRuleHelp::ShowFor and return before it has finished, so their callbacks
 * hold handles rather than plain pointers. The functions are local to this unit and are reached
 * through the map that Table returns. An item's charge, kept in its value, carries over from one
 * call to the next.
 */
#include "furniture/PropPlayerRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/GameRoot.h"
#include "framework/Tool.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "units/PlayerController.h"
#include "units/StudentController.h"

namespace {

using Rule = Prop_Base::PlayerRule;

// A drink takes 5 s and a meal 3 s, in steps of 0.1 s.
constexpr int kDrinkTicks = 50;
// The same constant must go to ShowFor and to Toward. With different counts the last step would
// miss its target.
constexpr int kMealTicks = 30;

// A Sunmote pays back one step of usage for every quarter of its charge.
int SunmoteSteps(const Prop_Base* p) { return static_cast<int>(std::floor(p->value / 25)); }

// The item's owner comes for the player.
void CallOwner(Prop_Base* p, PlayerController* player, UnitAudioState voice) {
    // The item may have no living owner, and then nobody comes. If the player stands in no room,
    // Interest does nothing but the voice still plays.
    StudentController* owner = p->relatedUnit.Get();
    if (!owner) return;
    PropRuleHelp::Interest(owner, player->Area(), player->Pos());
    owner->PlayAudio(voice, 0);
}

// The owner may be gone or have no RuleStudent, so the lookup is checked before the name is read.
std::string OwnerName(const Prop_Base* p) {
    RuleStudent* rs = RuleStudent::Of(p->relatedUnit.Get());
    return rs ? rs->ShownName() : "";
}

// Meals use this too, so they share the drink's animation and sound.
void Drink(PlayerController* player) {
    player->PlayAnim("Drink", 0);
    PlayerController::PlaySound("Drink");
}

// The value grows by one a second up to 30. The student's SwissRoll rule later turns it into
// threat-free time and lost sanity.
bool SwissRollUpdate(Prop_Base* p, PlayerController*) {
    if (p->value < 30) p->value = std::min(30.0f, p->value + engine::Time::deltaTime());
    return false;
}

// While the item is held, its net share of usage is 2 minus the steps charged. Picked up empty it
// adds 2; charging to 60 takes back 2; putting it down then adds 2 - 2 = 0, so the total returns
// to nothing.
bool SunmoteUp(Prop_Base* p, PlayerController* player) {
    BattleManager::RenovateUsage(2 - SunmoteSteps(p));
    CallOwner(p, player, UnitAudioState::Attack);
    return false;
}

// Exact opposite of SunmoteUp at the present charge. It balances only because SunmoteUpdate
// reports each step gained in between.
bool SunmoteDown(Prop_Base* p, PlayerController*) {
    BattleManager::RenovateUsage(SunmoteSteps(p) - 2);
    return false;
}

// A full charge takes 100 seconds, or 50 with the flashlight on. The outer check makes the
// finishing message, sound and threat-free time come once, on the update that reaches 100.
bool SunmoteUpdate(Prop_Base* p, PlayerController* player) {
    if (p->value < 100) {
        const int before = SunmoteSteps(p);
        const float rate = player->flashlightState ? 2.0f : 1.0f;
        p->value = std::min(100.0f, p->value + engine::Time::deltaTime() * rate);
        // A long frame can cross more than one quarter, so every step gained is paid back, not
        // just one.
        for (int i = before; i < SunmoteSteps(p); ++i) BattleManager::RenovateUsage(-1);
        if (p->value >= 100) {
            RuleStudent* owner = RuleStudent::Of(p->relatedUnit.Get());
            if (owner) owner->SetNoThreat(999);
            PropRuleHelp::Line("你感到光充满了身体(交还给" + OwnerName(p) + ")", 3);
            PlayerController::PlaySound("SunmoteFinish");
        }
    }
    // The third component is the horizontal texture offset, which runs from 0 to 0.9 as the charge
    // goes from 0 to 100. It is set on each update, even at full charge.
    const Vec4 st{1, 1, p->value * 0.009f, 0};
    Tool::StartSetMat(p->renderers).Set("_MainTex_ST", st).Set("_BaseMap_ST", st).End();
    return false;
}

// Without an owner the food does nothing. Otherwise she gains 5 stamina and comes for the player;
// the hint appears only at difficulty 1 or below.
bool FoodUp(Prop_Base* p, PlayerController* player) {
    StudentController* owner = p->relatedUnit.Get();
    if (!owner) return false;
    owner->SetStamina(owner->Stamina() + 5);
    CallOwner(p, player, UnitAudioState::Attack);
    if (Prop_Base::Difficulty() <= 1) PropRuleHelp::Line("你吸引了" + OwnerName(p) + "的注意", 3);
    return false;
}

bool HeadsetUp(Prop_Base* p, PlayerController* player) {
    StudentController* owner = p->relatedUnit.Get();
    if (!owner) return false;
    PlayerController::PlaySound("laugh");
    PropRuleHelp::Interest(owner, player->Area(), player->Pos());
    if (Prop_Base::Difficulty() <= 1) PropRuleHelp::Line("将其交还给" + OwnerName(p), 3);
    return false;
}

// The ceiling drops by 10 before the timer starts, so sanity moves towards the lowered maximum.
// The cup itself is kept.
bool CoffeeCupUp(Prop_Base* p, PlayerController* player) {
    Drink(player);
    player->pickCD = 5;
    player->sanMax -= 10;
    engine::Handle<PlayerController> who(player);
    engine::Handle<Prop_Base> cup(p);
    PropRuleHelp::ShowFor(
        player, kDrinkTicks,
        [who](int i) {
            // No check of the handle is needed here, because ShowFor tests the same unit before
            // each step.
            who->SetSan(PropRuleHelp::Toward(who->San(), who->sanMax, i, kDrinkTicks));
            who->SetStamina(PropRuleHelp::Toward(who->Stamina(), 10, i, kDrinkTicks));
        },
        [cup] {
            // The cup can vanish during the 5 seconds, hence its own handle. If the player is gone
            // by the end, this is skipped and the name stays.
            if (cup) cup->propName = "CoffeeCupVoid";
            PlayerController::PlaySound("UI_Star");
        });
    return false;
}

// The bomb is first taken out of any room's list, so it is listed once at most. Outside a room it
// is still armed, but no room lists it.
bool BombDown(Prop_Base* p, PlayerController* player) {
    PropRuleHelp::ForgetBomb(p);
    if (AreaPoint* room = player->Area()) room->bomb.emplace_back(p);
    PropRuleHelp::SetBombArmed(p, true);
    PropRuleHelp::Line("打开监控切换到该房间来遥控炸弹", 3);
    return false;
}

bool BombUp(Prop_Base* p, PlayerController*) {
    PropRuleHelp::ForgetBomb(p);
    PropRuleHelp::SetBombArmed(p, false);
    return false;
}

// The target is fixed before the steps begin. Thirty steps of 0.5 lower the maximum by 15, so from
// 100 both the maximum and sanity end at 85.
bool FoodBadUp(Prop_Base* p, PlayerController* player) {
    if (StudentController* cook = p->relatedUnit.Get()) cook->SetSan(cook->San() - 35);
    player->pickCD = 3;
    Drink(player);
    const float target = player->sanMax - 15;
    engine::Handle<PlayerController> who(player);
    PropRuleHelp::ShowFor(
        player, kMealTicks,
        [who, target](int i) {
            who->sanMax -= 0.5f;
            who->SetSan(PropRuleHelp::Toward(who->San(), target, i, kMealTicks));
        },
        [] { PlayerController::PlaySound("laugh"); });
    return true;
}

// The maximum is restored at once, while sanity and stamina climb to their limits over 3 seconds.
bool FoodGoodUp(Prop_Base*, PlayerController* player) {
    Drink(player);
    player->sanMax = 100;
    player->pickCD = 3;
    engine::Handle<PlayerController> who(player);
    PropRuleHelp::ShowFor(player, kMealTicks, [who](int i) {
        who->SetSan(PropRuleHelp::Toward(who->San(), 100, i, kMealTicks));
        who->SetStamina(PropRuleHelp::Toward(who->Stamina(), who->StaminaMax, i, kMealTicks));
    });
    return true;
}

// Calls CostPower(-10) a hundred times, -1000 in total over 10 seconds. The callback captures
// nothing, so it doesn't depend on the used-up item.
bool ZorviteUp(Prop_Base*, PlayerController*) {
    GameRoot::CreateTimer([] { PlayWnd::CostPower(-10); }, 0.1f, 100);
    return true;
}

}  // namespace

// Each call builds a new map. An item and event without an entry here have no player rule.
std::map<std::string, Rule> PropPlayerRules::Table() {
    return {
        {"SwissRoll_Update", SwissRollUpdate},
        {"Sunmote_Up", SunmoteUp},
        {"Sunmote_Down", SunmoteDown},
        {"Sunmote_Update", SunmoteUpdate},
        {"Food_Up", FoodUp},
        {"Headset_Up", HeadsetUp},
        {"CoffeeCup_Up", CoffeeCupUp},
        {"Bomb_Down", BombDown},
        {"Bomb_Up", BombUp},
        {"FoodBad_Up", FoodBadUp},
        {"FoodGood_Up", FoodGoodUp},
        {"Zorvite_Up", ZorviteUp},
    };
}
