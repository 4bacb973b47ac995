/*
 * Checks the furniture that holds one prop at a time: tables, chairs, bookshelves and the stage.
 * Props get there by a press, by a direct PickDown or by a flight through battle, and the tests
 * compare what lies on the piece with what is in the hands. Tables and props point at each other,
 * so a move has to update both sides. Bookshelves and the stage also react to what is laid on
 * them, turning it into another prop and calling a student, which takes a frame or more to show.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "furniture/Firniture_Bookshelf.h"
#include "furniture/Furniture_Chair.h"
#include "map/AreaPoint.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

using engine::Vector3;

class TableTest : public FurnitureFixture {
protected:
    void SetUp() override {
        FurnitureFixture::SetUp();
        MakePlayer({0, 0, 0});
    }
    Furniture_Table* Table(Vector3 at = {0, 0, 2}) {
        auto* t = Make<Furniture_Table>(at, "Table");
        // The rect is a centre and a full size, so props land up to 0.3 to either side in x and
        // 0.2 in z, at height 0.8.
        t->rect = {{0, 0.8f, 0}, {0.6f, 0, 0.4f}};
        return t;
    }
    Firniture_Bookshelf* Shelf(Vector3 at) { return Make<Firniture_Bookshelf>(at, "Bookshelf"); }
};

TEST_F(TableTest, PutDownPickUpAndSwapWithoutLockingUp) {
    Furniture_Table* t = Table();
    player->PickUpProp(Item("A"));
    t->Look(player);
    EXPECT_EQ(t->desc, "放下[A名]");
    EXPECT_TRUE(Press(t, player));
    EXPECT_EQ(Held(player), "");
    EXPECT_EQ(Lying(t), "A");
    EXPECT_FALSE(t->inOperate) << "a table is never left in operation";
    t->Look(player);
    EXPECT_EQ(t->desc, "拿起[A名]");

    player->PickUpProp(Item("B"));
    EXPECT_TRUE(Press(t, player));
    EXPECT_EQ(Held(player), "A");
    EXPECT_EQ(Lying(t), "B");
    // After a swap both links must be right: the prop left behind names this table, and the one
    // taken no longer names any.
    EXPECT_EQ(t->Prop()->table.Get(), t);
    EXPECT_EQ(player->CarriedProp()->table.Get(), nullptr) << "the held item is on no table";
    EXPECT_TRUE(Press(t, player));
    EXPECT_EQ(Held(player), "B");
    EXPECT_EQ(Lying(t), "A");

    player->PickDownProp();
    Frames(1);
    EXPECT_TRUE(Press(t, player)) << "the second press works just like the first";
    EXPECT_FALSE(t->Handle(player)) << "the hands just changed: about a second's pause";
    Furniture_Table* bare = Table({3, 0, 2});
    player->PickDownProp();
    // The pause is cleared so that the refusal at the bare table can only come from there being
    // nothing to move.
    player->pickCD = 0;
    EXPECT_FALSE(bare->Handle(player)) << "nothing to put down, nothing to take";
}

TEST_F(TableTest, ItemsLandInsideTheBoxAtItsHeight) {
    Furniture_Table* t = Table();
    // Repeated twenty times, because one landing inside the box would say little about the spots
    // chosen for the others.
    for (int i = 0; i < 20; ++i) {
        Prop_Base* p = Item("Cup");
        t->PickDown(p);
        const Vector3 at = p->node()->localPosition();
        EXPECT_FLOAT_EQ(at.y, 0.8f);
        EXPECT_LE(std::abs(at.x), 0.3f + 1e-5f);
        EXPECT_LE(std::abs(at.z), 0.2f + 1e-5f);
        EXPECT_EQ(p->node()->parent(), t->node());
    }
}

TEST_F(TableTest, ChairsLetEmptyHandedStudentsTakeEvenInTheirCoolDown) {
    // The first row sets a cool-down and still expects success; the other two have none, so their
    // refusals come from full hands and from an empty chair.
    struct Case {
        const char* what;
        bool lying, studentCarries;
        int pickCD;
        bool allowed;
    } cases[] = {
        {"empty hands, item there, cool-down", true, false, 1, true},
        {"full hands", true, true, 0, false},
        {"nothing there", false, false, 0, false},
    };
    for (const Case& c : cases) {
        auto* chair = Make<Furniture_Chair>({0, 0, 2}, "Chair");
        RuleFakeStudent* stu = Student({1, 0, 1}, "Tavrin");
        if (c.lying) chair->PickDown(Item("Pillow"));
        if (c.studentCarries) stu->PickUpProp(Item("Water"));
        stu->pickCD = c.pickCD;
        EXPECT_EQ(chair->Handle(stu), c.allowed) << c.what;
        if (c.allowed) {
            EXPECT_EQ(Held(stu), "Pillow") << c.what;
        }
        // Chair and student both go before the next row, which puts new ones in the same places.
        engine::Object::Destroy(chair->node());
        engine::Object::Destroy(stu->node());
        Frames(1);
    }
    auto* chair = Make<Furniture_Chair>({0, 0, 2}, "Chair");
    player->PickUpProp(Item("Water"));
    // The player is still in his cool-down here, and laying the water on the chair must work all
    // the same.
    player->pickCD = 1;
    EXPECT_TRUE(chair->Handle(player)) << "the player's cool-down does not count at a chair";
}

TEST_F(TableTest, ThreeBooksOnShelvesTurnIntoAHeadsetForHerWhoWantsIt) {
    Firniture_Bookshelf* shelves[] = {Shelf({3, 0, 0}), Shelf({3, 0, 2}), Shelf({3, 0, 4})};
    // The fan wants the headset through her second list, which is how the shelf can find whom to
    // link and call.
    RuleFakeStudent* fan = Student({-3, 0, 3}, "Vetch", {}, {"Headset"});
    shelves[0]->PickDown(Item("SexBook"));
    shelves[1]->PickDown(Item("SexBook"));
    Frames(1);
    EXPECT_EQ(Lying(shelves[0]), "SexBook");
    EXPECT_EQ(Lying(shelves[1]), "SexBook");
    EXPECT_FALSE(shelves[1]->inOperate) << "two books change nothing";

    // The third book completes the set: the two other shelves are emptied and the headset appears
    // on the shelf filled last.
    shelves[2]->PickDown(Item("SexBook"));
    Frames(1);
    EXPECT_EQ(Lying(shelves[0]), "");
    EXPECT_EQ(Lying(shelves[1]), "");
    ASSERT_EQ(Lying(shelves[2]), "Headset");
    EXPECT_EQ(shelves[2]->Prop()->relatedUnit.Get(), fan);
    EXPECT_TRUE(shelves[2]->inOperate);
    EXPECT_EQ(fan->noThreat, 999);
    EXPECT_EQ(fan->interestArea, Room());

    // Away from the shelf's room and resting, she is called back; gone, the call ends.
    fan->interestArea = nullptr;
    // The call is wiped and she is moved out of the room with no area, so a frame later only the
    // shelf can have set interestArea again.
    fan->area = nullptr;
    fan->SetPos({10, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(fan->interestArea, Room());
    engine::Object::Destroy(fan->node());
    Frames(2);
    EXPECT_FALSE(shelves[2]->inOperate);
}

TEST_F(TableTest, StageWaitsForAChargedBatteryThenHandsHerStudentTheMicrophone) {
    auto* stage = Make<Furniture_Table>({0, 0, 2}, "Stage");
    stage->rect = {{0, 1, 0}, {1, 0, 1}};
    // The flat battery is not there until a frame has run.
    Frames(1);
    ASSERT_EQ(Lying(stage), "BatteryVoid") << "the stage starts with a flat battery";
    RuleFakeStudent* singer = Student({-3, 0, -3}, "Brannock", {"Microphone"});
    stage->student = singer;

    EXPECT_TRUE(Press(stage, player));
    EXPECT_EQ(Held(player), "BatteryVoid");
    EXPECT_TRUE(engine::Log::Contains("电池....哪里有电源呢"));
    EXPECT_FALSE(Press(stage, singer)) << "nothing there she may take";

    // The carried prop is renamed in place, the same change the generator makes when it charges
    // one, so this test needs no generator.
    player->CarriedProp()->propName = "Battery";
    EXPECT_TRUE(Press(stage, player));
    EXPECT_EQ(Held(player), "");
    EXPECT_EQ(Lying(stage), "Microphone");
    EXPECT_TRUE(stage->inOperate);
    EXPECT_EQ(singer->noThreat, 999);
    EXPECT_EQ(singer->teleports, 1);
    EXPECT_EQ(singer->interestArea, Room());
    // From here the stage takes presses from its own student only, although the player's hands are
    // empty.
    EXPECT_FALSE(Press(stage, player)) << "the microphone is hers";

    const float before = singer->San();
    EXPECT_TRUE(Press(stage, singer));
    // The microphone's own rule runs once she holds it, so a frame passes before hand and sanity
    // are read.
    Frames(1);
    EXPECT_EQ(Lying(stage), "");
    EXPECT_EQ(singer->CarriedProp(), nullptr) << "the microphone rescues her: used up";
    EXPECT_LE(singer->San(), before - 100);
}

TEST_F(TableTest, AStageWithoutItsStudentCallsEveryTenSeconds) {
    auto* stage = Make<Furniture_Table>({0, 0, 2}, "Stage");
    Frames(1);
    // The flat battery is removed so that the press lays the charged one on an empty stage and
    // does not swap the two.
    stage->Prop()->Dead();
    player->PickUpProp(Item("Battery"));
    ASSERT_TRUE(Press(stage, player));
    EXPECT_TRUE(stage->inOperate);
    // Cleared after the press, so only the repeated calls count: 21 seconds hold those at 10 and
    // 20, and not a third.
    waves.clear();
    Frames(60 * 21);
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_FLOAT_EQ(waves[0].range, 20);
    EXPECT_FLOAT_EQ(waves[0].time, 10);
}

}  // namespace

namespace {

TEST_F(TableTest, AnItemIsNeverInTwoPlaces) {
    Furniture_Table* t = Table();
    Room()->checkPoint = {engine::Handle<Furniture_Base>(t)};
    Prop_Base* cup = Item("Cup");
    battle->TryDownProp(cup, Room());
    // Ten frames are too few for the flight to end, yet the table already answers with the cup,
    // which keeps the place from being given away.
    Frames(10);
    EXPECT_EQ(t->Prop(), cup) << "the table is kept for it while it flies there";
    player->PickUpProp(cup);
    EXPECT_EQ(t->Prop(), nullptr);
    // Four seconds leave the flight ample time to finish; if it were still running, the cup would
    // be pulled out of the hand and onto the table.
    Frames(60 * 4);
    EXPECT_EQ(player->CarriedProp(), cup) << "the flight is over once it is in a hand";
    EXPECT_EQ(t->Prop(), nullptr);

    RuleFakeStudent* s = Student({1, 0, 1}, "Tavrin");
    s->PickUpProp(cup);
    EXPECT_EQ(player->CarriedProp(), nullptr) << "taken from his hand, it leaves it";
    EXPECT_EQ(s->CarriedProp(), cup);
}

}  // namespace
