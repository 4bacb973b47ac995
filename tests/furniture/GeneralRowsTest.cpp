/*
 * Presses Furniture_General pieces that differ mainly in the name they are given, since the name
 * picks the behaviour to expect. A test makes a piece, presses it as the player or a student, lets
 * frames pass and reads back hands, stats, waves, power or log. Sixty frames stand for a second,
 * so timed pieces are checked on both sides of their limits. The player, screen, battle and waves
 * are shared through FurnitureFixture, whose SetUp runs before the player is made.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "furniture/Furniture_General.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

using engine::Vector3;
using F = FurnitureFlag;

class GeneralRowsTest : public FurnitureFixture {
protected:
    void SetUp() override {
        FurnitureFixture::SetUp();
        MakePlayer({0, 0, 0});
        player->pickCD = 0;
    }
    // The piece stands three units from the player along z and gets one frame before the test
    // touches it.
    Furniture_General* General(const std::string& name, std::vector<FurnitureFlag> flags = {}) {
        auto* f = Make<Furniture_General>({0, 0, 3}, name, std::move(flags));
        Frames(1);
        return f;
    }
};

TEST_F(GeneralRowsTest, AnUnknownNameDoesNothingAndAnswersTheBaseRule) {
    // With OnlyPlayer set the student is refused and the player accepted, though nothing is
    // started for either.
    Furniture_General* f = General("Umbrella", {F::OnlyPlayer});
    RuleFakeStudent* s = Student({2, 0, 0}, "Tavrin");
    EXPECT_FALSE(Press(f, s));
    EXPECT_TRUE(Press(f, player));
    EXPECT_FALSE(f->inOperate) << "not even the base operation runs";
}

TEST_F(GeneralRowsTest, ShowersRunWavesAndStudentsOnlyTurnThemOff) {
    Furniture_General* shower = General("Shower", {F::AllowInOperate});
    shower->cfg->audioTime = 2;
    shower->cfg->audioRange = 9;
    RuleFakeStudent* s = Student({2, 0, 0}, "Tavrin");
    EXPECT_FALSE(Press(shower, s)) << "a stopped shower stays off for her";
    waves.clear();
    EXPECT_TRUE(Press(shower, player));
    Frames(1);
    ASSERT_EQ(waves.size(), 1u) << "the first wave comes at the next frame";
    // audioTime is 2, so 122 more frames reach just past the second wave and stay well short of a
    // third.
    Frames(60 * 2 + 2);
    EXPECT_EQ(waves.size(), 2u);
    EXPECT_TRUE(Press(shower, s));
    EXPECT_FALSE(shower->inOperate);
}

TEST_F(GeneralRowsTest, TheGeneratorChargesAFlatBatteryOrSwitchesThePower) {
    Furniture_General* gen = General("Generator", {F::AllowInOperate});
    // Stopped by hand first, so the check after charging can show that a press spent on the
    // battery does not also start the generator.
    gen->inOperate = false;
    screen->usageNow = 2;
    Prop_Base* battery = Item("BatteryVoid");
    player->PickUpProp(battery);
    EXPECT_TRUE(Press(gen, player));
    EXPECT_EQ(battery->propName, "Battery");
    EXPECT_FALSE(gen->inOperate) << "charging leaves it stopped";
    EXPECT_TRUE(engine::Log::Contains("完成了，把它放回去吧"));
    // With empty hands the same press is a switch: on clears the outage, off brings it back, and
    // usageNow ends at the 2 it began with.
    player->PickDownProp();
    EXPECT_TRUE(Press(gen, player));
    EXPECT_TRUE(gen->inOperate);
    EXPECT_FALSE(battle->outage);
    EXPECT_TRUE(Press(gen, player));
    EXPECT_TRUE(battle->outage);
    EXPECT_FLOAT_EQ(screen->usageNow, 2);
}

TEST_F(GeneralRowsTest, ACenserBurnsNinetySecondsAndIsRelitOnlyInItsSecondHalf) {
    Furniture_General* censer = General("Censer", {F::AllowInOperate});
    RuleFakeStudent* resting = Student({2, 0, 0}, "Tavrin");
    resting->SetStamina(20);
    EXPECT_TRUE(Press(censer, player));
    Frames(60 * 10);
    EXPECT_NEAR(resting->Stamina(), 20 - 1.5f, 0.05);
    EXPECT_FALSE(Press(censer, player)) << "80 s of its burn left";
    // Now 46 of the 90 seconds are burnt and 44 are left, under the half of 45, so relighting
    // works. The 91 seconds after that outlast a full new burn.
    Frames(60 * 36);
    EXPECT_TRUE(Press(censer, player));
    Frames(60 * 91);
    EXPECT_FALSE(censer->inOperate);
}

TEST_F(GeneralRowsTest, TheCoffeeMachineBrewsTheEmptyCupForTwentySeconds) {
    Furniture_General* machine = General("CoffeeMachine");
    engine::Node* holder = engine::Node::Create("Holder");
    holder->SetParent(machine->node(), false);
    machine->relatedTrans.node = holder;
    EXPECT_FALSE(Press(machine, player)) << "no cup";
    player->PickUpProp(Item("CoffeeCupVoid"));
    EXPECT_TRUE(Press(machine, player));
    EXPECT_EQ(Held(player), "");
    Frames(60 * 10);
    EXPECT_FALSE(Press(machine, player)) << "still brewing";
    Frames(60 * 11);
    EXPECT_TRUE(Press(machine, player));
    EXPECT_EQ(Held(player), "CoffeeCup");
}

TEST_F(GeneralRowsTest, TheFourthCyclePartCallsHerAndOnlyThenMayShe) {
    Furniture_General* bike = General("CycleRoot");
    RuleFakeStudent* rider = Student({-3, 0, 0}, "Pirrel");
    rider->preferenceFurniture = {"CycleRoot"};
    bike->student = rider;
    for (int i = 1; i <= 4; ++i) {
        // The rider tries before each part goes on, so she is refused with 0, 1, 2 and 3 parts in
        // place and accepted only after the loop.
        EXPECT_FALSE(Press(bike, rider)) << i;
        Prop_Base* part = Item("Cycle" + std::to_string(i));
        engine::Node::Create("Part")->SetParent(part->node(), false);
        player->PickUpProp(part);
        EXPECT_TRUE(Press(bike, player)) << i;
        EXPECT_EQ(Held(player), "");
    }
    EXPECT_EQ(bike->count, 4);
    EXPECT_EQ(rider->noThreat, 360);
    EXPECT_EQ(rider->teleports, 1);
    EXPECT_TRUE(Press(bike, rider));
    EXPECT_FLOAT_EQ(rider->San(), 0);
}

TEST_F(GeneralRowsTest, OnlyACookWhoseSkillIsReadyUsesTheBench) {
    Furniture_General* bench = General("CookingBench");
    RuleFakeStudent* cook = Student({2, 0, 0}, "Orsine");
    cook->skillCool = 0;
    // A skillCool of exactly 0 is not ready yet; it has to drop below zero, hence the -0.1 further
    // down.
    EXPECT_FALSE(Press(bench, cook));
    EXPECT_FALSE(Press(bench, player));
    cook->skillCool = -0.1f;
    EXPECT_TRUE(Press(bench, cook));
    EXPECT_FLOAT_EQ(cook->skillCool, 90);
    EXPECT_EQ(cook->State(), UnitState::Show);
    Frames(60 * 6);
    EXPECT_EQ(cook->State(), UnitState::GRAND);
    EXPECT_TRUE(engine::Log::Contains("完成制作FoodBad"));
}

TEST_F(GeneralRowsTest, APaintingScaresOnlyInTheDarkWhileLookedAt) {
    Furniture_General* painting = General("Painting");
    painting->node()->GetComponent<engine::BoxCollider>()->size = {2, 4, 0.2f};
    engine::Physics::SyncTransforms();
    engine::Node::Create("Horror")->SetParent(painting->node(), false);
    painting->node()->GetChild(0)->SetActive(false);
    player->flashlightState = true;
    EXPECT_FALSE(Press(painting, player));
    player->flashlightState = false;
    // The painting must be the operated furniture for the scare to last; clearing it below ends
    // the scare and hides the child again within a frame.
    player->SetOperateFurniture(painting);
    EXPECT_TRUE(Press(painting, player));
    EXPECT_TRUE(painting->node()->GetChild(0)->activeSelf());
    Frames(60);
    // One second in, the loss is 5 plus 4.4, which leaves about 90.6.
    EXPECT_NEAR(player->San(), 100 - 5 - 4.4f, 0.3);
    player->SetOperateFurniture(nullptr);
    Frames(1);
    EXPECT_FALSE(painting->inOperate);
    EXPECT_FALSE(painting->node()->GetChild(0)->activeSelf());
}

}  // namespace
