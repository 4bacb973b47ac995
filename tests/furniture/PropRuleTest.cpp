/*
 * Runs the rules that props carry, by putting them into the hands of the player or a student and
 * reading what becomes of holder, prop and room. A rule can act on pick-up, on each frame while
 * the prop is carried, or on put-down, and the tests drive these moments through PickUpProp,
 * Frames and PickDownProp. Give bundles the first of them and tells whether the prop was used up.
 * For a student, the lists passed to Student decide which rules apply to her.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "furniture/Firniture_Bookshelf.h"
#include "map/AreaPoint.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

using engine::Vector3;

class PropRuleTest : public FurnitureFixture {
protected:
    void SetUp() override {
        FurnitureFixture::SetUp();
        MakePlayer({0, 0, 0});
    }
    // Hands an item to a unit through the real pick-up; true when it was used up at once.
    bool Give(UnitController* u, Prop_Base* p) {
        u->PickUpProp(p);
        // One frame passes before the hand is read, so false means the item is still carried after
        // its rule had a chance to use it up.
        Frames(1);
        return u->CarriedProp() == nullptr;
    }
};

TEST_F(PropRuleTest, AStudentRunsOnlyTheRulesOfItemsSheCaresAbout) {
    RuleFakeStudent* stranger = Student({2, 0, 0}, "Tavrin");
    EXPECT_FALSE(Give(stranger, Item("Microphone")));
    EXPECT_FLOAT_EQ(stranger->San(), 100) << "not hers: no rule, she keeps it";
    // The same item now stands in the student's list, and its rule takes her sanity from 100 to 0.
    RuleFakeStudent* singer = Student({2, 0, 2}, "Brannock", {"Microphone"});
    EXPECT_TRUE(Give(singer, Item("Microphone")));
    EXPECT_FLOAT_EQ(singer->San(), 0);
}

TEST_F(PropRuleTest, PreferredWaterCostsLessSanityOnHarderNights) {
    // The cost is 110 divided by the difficulty plus 2, with the divisor capped at 4: 55, 36.67,
    // 27.5, and still 27.5 at difficulty 5. The noThreat time has no such cap in this range and
    // goes on falling, from 32 at difficulty 0 to 12 at 5.
    const struct {
        int diff;
        float san;
    } cases[] = {{0, 100 - 55.0f}, {1, 100 - 110.0f / 3}, {2, 100 - 27.5f}, {5, 100 - 27.5f}};
    for (const auto& c : cases) {
        // Diff belongs to the class and not to one prop, so it is set before the student gets her
        // water.
        Prop_Base::Diff = c.diff;
        RuleFakeStudent* s = Student({2, 0, 0}, "Orsine", {}, {"Water"});
        EXPECT_TRUE(Give(s, Item("Water"))) << c.diff;
        EXPECT_NEAR(s->San(), c.san, 1e-3) << c.diff;
        EXPECT_EQ(s->noThreat, 32 - 4 * c.diff);
        EXPECT_FLOAT_EQ(s->skillCool, 60);
        Frames(60 * 6);
        EXPECT_EQ(s->State(), UnitState::Flee) << "after five seconds she runs off";
        // The student is removed and a frame run, so the next row starts with a fresh one at the
        // same spot.
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(PropRuleTest, WaterForSomeoneElseSendsHerToTheStudentWhoWantsIt) {
    // The water is in the second list of the one who wants it, but in the first list of the
    // courier, who only carries it to her.
    RuleFakeStudent* thirsty = Student({3, 0, 3}, "Orsine", {}, {"Water"});
    RuleFakeStudent* courier = Student({-3, 0, 0}, "Vetch", {"Water"});
    EXPECT_FALSE(Give(courier, Item("Water")));
    EXPECT_EQ(courier->interestArea, Room());
    EXPECT_EQ(courier->interestPoint, thirsty->Pos());
    EXPECT_EQ(Held(courier), "Water");
    engine::Object::Destroy(thirsty->node());
    courier->PickDownProp();
    Frames(1);
    // Cleared by hand, because the first delivery set it; otherwise the last check could not tell
    // an old target from a new one.
    courier->interestArea = nullptr;
    EXPECT_FALSE(Give(courier, Item("Water"))) << "nobody wants it: no effect";
    EXPECT_EQ(courier->interestArea, nullptr);
}

TEST_F(PropRuleTest, SwissRollRipensWhileCarriedAndCalmsHerWhoEatsIt) {
    Prop_Base* roll = Item("SwissRoll");
    player->PickUpProp(roll);
    // Ripening runs at about 1 a second, so forty seconds would give 40 without the limit of 30.
    Frames(60 * 40);
    EXPECT_FLOAT_EQ(roll->value, 30) << "ripe at 30, never more";
    player->PickDownProp();
    RuleFakeStudent* s = Student({2, 0, 0}, "Durnel", {"SwissRoll"});
    EXPECT_TRUE(Give(s, roll));
    EXPECT_EQ(s->noThreat, 90);
    EXPECT_FLOAT_EQ(s->San(), 70);
    Frames(61);
    EXPECT_FLOAT_EQ(s->terror, -100);
}

TEST_F(PropRuleTest, AnItemPutDownStopsItsUpdateRule) {
    Prop_Base* roll = Item("SwissRoll");
    player->PickUpProp(roll);
    Frames(60);
    player->PickDownProp();
    // The value is kept at put-down and compared a second later; a rule still running would have
    // added about 1 by then.
    const float ripe = roll->value;
    EXPECT_GT(ripe, 0.9f);
    Frames(60);
    EXPECT_FLOAT_EQ(roll->value, ripe);
}

TEST_F(PropRuleTest, SunmoteUsageCharges) {
    // Carrying a stone changes usage by 2 minus the full quarters of its charge: +2 when empty, +1
    // from 25, 0 from 50 and -2 at 100. Putting it down takes back the share that fits its value
    // at that moment.
    screen->usageNow = 2;
    Prop_Base* stone = Item("Sunmote");
    player->PickUpProp(stone);
    EXPECT_FLOAT_EQ(screen->usageNow, 4) << "an empty stone draws 2";
    // Without the light it charges about 1 a second, so two seconds lift 24 past the 25 mark and
    // usage drops from 4 to 3.
    stone->value = 24;
    Frames(2 * 60);
    EXPECT_FLOAT_EQ(screen->usageNow, 3) << "one quarter charged pays one back";
    // No frame runs between this and the put-down, so usage still holds the +1 of the first
    // quarter. At 60 the stone's share is 2 - 2 = 0, nothing is taken back and usage stays at 3.
    stone->value = 60;
    player->PickDownProp();
    EXPECT_FLOAT_EQ(screen->usageNow, 3) << "put down at 60 after two quarters would be net 0";

    screen->usageNow = 2;
    Prop_Base* full = Item("Sunmote");
    full->value = 100;
    player->PickUpProp(full);
    EXPECT_FLOAT_EQ(screen->usageNow, 0) << "a full stone lowers usage by 2";
}

TEST_F(PropRuleTest, SunmoteCarriedWithTheLightOnChargesTwiceAsFast) {
    screen->usageNow = 2;
    Prop_Base* stone = Item("Sunmote");
    player->PickUpProp(stone);
    player->flashlightState = true;
    // Thirteen seconds at 2 a second give 26, one full quarter, so usage is 2 + 2 - 1 = 3 until
    // the put-down removes that 1.
    Frames(60 * 13);
    EXPECT_NEAR(stone->value, 26, 0.1);
    EXPECT_FLOAT_EQ(screen->usageNow, 3);
    player->PickDownProp();
    EXPECT_FLOAT_EQ(screen->usageNow, 2) << "picked up at 0, put down at 26: back where it was";
}

TEST_F(PropRuleTest, BadFoodLeavesThePlayerEightyFive) {
    RuleFakeStudent* cook = Student({3, 0, 0}, "Orsine");
    Prop_Base* food = Item("FoodBad");
    // The cook has to be linked before the food is eaten, since the rule also takes 35 sanity from
    // the related unit.
    food->relatedUnit = cook;
    EXPECT_TRUE(Give(player, food));
    EXPECT_FLOAT_EQ(cook->San(), 65);
    EXPECT_EQ(player->State(), UnitState::Show);
    Frames(60 * 4);
    EXPECT_NEAR(player->San(), 85, 0.3);
    EXPECT_NEAR(player->sanMax, 85, 1e-3);
    EXPECT_EQ(player->State(), UnitState::GRAND) << "his state comes back";
}

TEST_F(PropRuleTest, GoodFoodAndCoffeeRestoreThePlayer) {
    player->SetSan(40);
    player->SetStamina(1);
    EXPECT_TRUE(Give(player, Item("FoodGood")));
    Frames(60 * 4);
    EXPECT_NEAR(player->San(), 100, 0.3);
    EXPECT_NEAR(player->Stamina(), player->StaminaMax, 0.1);

    player->SetSan(50);
    Prop_Base* cup = Item("CoffeeCup");
    // False here because the cup is not used up: it stays in the hand and later turns into
    // CoffeeCupVoid. Sanity climbs from 50 but stops at the lowered ceiling of 90.
    EXPECT_FALSE(Give(player, cup));
    EXPECT_FLOAT_EQ(player->sanMax, 90) << "each cup lowers the ceiling";
    Frames(60 * 6);
    EXPECT_NEAR(player->San(), 90, 0.3);
    EXPECT_EQ(cup->propName, "CoffeeCupVoid");
}

TEST_F(PropRuleTest, ZorvitePaysAThousandOverTenSeconds) {
    screen->RemainPower = 500;
    EXPECT_TRUE(Give(player, Item("Zorvite")));
    // Halfway, about 500 of the 1000 should have arrived; the wide bounds only show that it comes
    // gradually and not in one sum.
    Frames(60 * 5);
    EXPECT_GT(screen->RemainPower, 700);
    EXPECT_LT(screen->RemainPower, 1300);
    Frames(60 * 7);
    EXPECT_FLOAT_EQ(screen->RemainPower, 1500);
}

TEST_F(PropRuleTest, ABombIsArmedByPuttingDownAndDisarmedByPickingUp) {
    Prop_Base* bomb = Item("Bomb", true);
    ASSERT_NE(bomb, nullptr);
    // The player's area is set first, because putting the bomb down lists it in the room he is in.
    player->area = Room();
    player->PickUpProp(bomb);
    player->PickDownProp();
    ASSERT_EQ(Room()->bomb.size(), 1u);
    EXPECT_TRUE(bomb->node()->GetChild(1)->activeSelf());
    EXPECT_TRUE(bomb->node()->GetComponent<engine::AudioSource>()->enabled());
    EXPECT_TRUE(engine::Log::Contains("打开监控切换到该房间来遥控炸弹"));

    RuleFakeStudent* s = Student({2, 0, 0}, "Tavrin");
    s->PickUpProp(bomb);
    EXPECT_TRUE(Room()->bomb.empty()) << "carried off, even by one it means nothing to";
    EXPECT_FALSE(bomb->node()->GetChild(1)->activeSelf());
}

TEST_F(PropRuleTest, StudentItemRules) {
    // Each row gives what one item leaves behind a frame after pick-up, starting from 100 sanity.
    // A speed of 2 marks the rows that leave it alone, and the receipt shows that sanity may rise
    // above 100.
    struct Case {
        const char* item;
        bool usedUp;
        float san;
        int noThreat;
        float speed;
        UnitState state;
    } cases[] = {
        {"Food", true, 65, 28, 1.4f, UnitState::GRAND},
        {"receipt", true, 122, 0, 2.5f, UnitState::GRAND},
        {"Pillow", false, 100, 999, 2, UnitState::GRAND},
        {"Headset", true, 0, 0, 2, UnitState::Show},  // her sanity gone: rescued
        {"Cycle2", false, 100, 32, 2, UnitState::GRAND},
    };
    for (const Case& c : cases) {
        RuleFakeStudent* s = Student({2, 0, 0}, "Tavrin", {c.item});
        s->crazy = true;
        s->SetSan(100);
        EXPECT_EQ(Give(s, Item(c.item)), c.usedUp) << c.item;
        EXPECT_NEAR(s->San(), c.san, 0.01) << c.item;
        EXPECT_EQ(s->noThreat, c.noThreat) << c.item;
        EXPECT_FLOAT_EQ(s->baseSpeed, c.speed) << c.item;
        EXPECT_EQ(s->State(), c.state) << c.item;
        engine::Object::Destroy(s->node());
        Frames(1);
    }
}

TEST_F(PropRuleTest, APillowCalmsHerDownToRescue) {
    RuleFakeStudent* s = Student({2, 0, 0}, "Tavrin", {"Pillow"});
    s->crazy = true;
    // She starts just above 10, so the slow drain has to cross that mark before the pillow can
    // finish it.
    s->SetSan(12);
    EXPECT_FALSE(Give(s, Item("Pillow")));
    EXPECT_FALSE(s->crazy);
    Frames(60 * 8);
    EXPECT_LT(s->San(), 0) << "below 10 the pillow finishes it";
}

TEST_F(PropRuleTest, TheBookSendsHerToAFreeShelfOfTheClassroom) {
    auto* full = Make<Firniture_Bookshelf>({3, 0, 0}, "Bookshelf");
    auto* free = Make<Firniture_Bookshelf>({3, 0, 3}, "Bookshelf");
    // The occupied shelf comes first in checkPoint, so a rule that simply took the first entry
    // would send her to the wrong one.
    full->PickDown(Item("Water"));
    Room()->checkPoint = {engine::Handle<Furniture_Base>(full),
                          engine::Handle<Furniture_Base>(free)};
    RuleFakeStudent* s = Student({-2, 0, 0}, "Vetch", {"SexBook"});
    EXPECT_FALSE(Give(s, Item("SexBook")));
    EXPECT_EQ(s->interestPoint, free->node()->position());
    EXPECT_EQ(s->State(), UnitState::Move);
    EXPECT_EQ(s->noThreat, 32) << "the player stands in her room";
    const float stamina = s->Stamina();
    Frames(60 * 5);
    // Five seconds bring back 1 stamina, or 0.2 a second.
    EXPECT_NEAR(s->Stamina(), stamina + 1, 0.05);
}

}  // namespace
