/*
 * Tests the rules that all furniture shares: who may operate it, how its flags change an
 * operation, when its outline shows and who receives an item it provides. Furnitures are built
 * bare with the flags under test, and Handle or Outline is called directly with a unit. Refusal
 * shows in the returned bool, and the effects in inOperate, the held item and the highlight. The
 * highlight is read back from the renderer's property block, so the fixture's render server has to
 * exist.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

using engine::Vector3;
using F = FurnitureFlag;

class FurnitureBaseTest : public FurnitureFixture {
protected:
    // A plain furniture with one renderer, so its highlight can be read back.
    Furniture_Base* Plain(std::vector<FurnitureFlag> flags) {
        auto* f = Make<Furniture_Base>({0, 0, 3}, "Cabinet", std::move(flags));
        f->node()->AddComponent<engine::MeshRenderer>("Box", "Wood");
        // Make adds no renderer, so it is listed by hand. Highlight reads the front of this list,
        // which must not be empty.
        f->renderers = {f->node()->GetComponent<engine::MeshRenderer>()};
        return f;
    }
    static int Highlight(const Furniture_Base* f) {
        engine::PropertyBlock block;
        f->renderers.front()->GetPropertyBlock(block);
        return block.GetInt("_WhiteFocusOutline");
    }
};

// One row of the permission table. The booleans say whether the unit is the student, carries an
// item, faces a dispenser and finds the operation already running; the last one is the expected
// answer.
struct WhoCase {
    const char* what;
    std::vector<FurnitureFlag> flags;
    bool student;
    int hour24;
    int pickCD;
    bool carrying;
    bool provides;
    bool running;
    bool allowed;
};

TEST_F(FurnitureBaseTest, WhoMayOperate) {
    const WhoCase cases[] = {
        {"student before dawn", {}, true, 14, 0, false, false, false, true},
        {"student from 6 AM on", {}, true, 18, 0, false, false, false, false},
        {"player from 6 AM on", {}, false, 18, 0, false, false, false, true},
        {"student in her item cool-down", {}, true, 14, 1, false, false, false, false},
        {"player in his item cool-down", {}, false, 14, 1, false, false, false, true},
        {"student at player-only", {F::OnlyPlayer}, true, 14, 0, false, false, false, false},
        {"player at student-only", {F::OnlyStudent}, false, 14, 0, false, false, false, false},
        {"full hand at a dispenser", {}, false, 14, 0, true, true, false, false},
        {"empty hand at a dispenser", {}, false, 14, 0, false, true, false, true},
        {"running, no re-entry", {}, false, 14, 0, false, false, true, false},
        {"running, re-entry allowed", {F::AllowInOperate}, false, 14, 0, false, false, true, true},
        {"player at a favourite", {F::Preference}, false, 14, 0, false, false, false, false},
        {"student who likes it", {F::Preference}, true, 14, 0, false, false, false, true},
    };
    MakePlayer({0, 0, 0});
    RuleFakeStudent* stu = Student({2, 0, 0}, "Vetch");
    // Plain names its furniture "Cabinet", so the student likes each of them. This decides only
    // the rows with the Preference flag.
    stu->preferenceFurniture = {"Cabinet"};
    for (const WhoCase& c : cases) {
        Furniture_Base* f = Plain(c.flags);
        if (c.provides) f->cfg->provideProp = "Prop/Water";
        f->inOperate = c.running;
        // Screen time starts at hour 12 and runs 60 to the hour: hour 14 becomes 120, and hour 18,
        // from which students are refused, becomes 360.
        screen->time = (c.hour24 - 12) * 60.0;
        UnitController* who = c.student ? static_cast<UnitController*>(stu) : player;
        who->pickCD = c.pickCD;
        Prop_Base* item = c.carrying ? Item("Pillow") : nullptr;
        if (item) who->PickUpProp(item);
        // Set a second time so that Handle meets the row's value whatever picking the item up did
        // to the cool-down.
        who->pickCD = c.pickCD;
        EXPECT_EQ(f->Handle(who), c.allowed) << c.what;
        // The units are shared by all rows, so the hand is emptied and the furniture removed. An
        // item left in the player's hand would make the empty-hand dispenser row fail.
        if (item) who->PickDownProp();
        engine::Object::Destroy(f->node());
        Frames(1);
    }
}

// Three flags, three courses: Disposable works once and then refuses, AllowInOperate starts on the
// first call and ends on the second, and Immediately is over before Handle returns.
TEST_F(FurnitureBaseTest, FlagsShapeTheOperation) {
    MakePlayer({0, 0, 0});
    player->pickCD = 0;
    Furniture_Base* once = Plain({F::Disposable});
    // Aiming at the furniture is what lights it here, so the 0 after its use is a real change from
    // 1.
    player->SetOperateFurniture(once);
    EXPECT_EQ(Highlight(once), 1);
    EXPECT_TRUE(once->Handle(player));
    EXPECT_FALSE(once->inOperate);
    EXPECT_EQ(Highlight(once), 0) << "a used-up furniture drops its highlight";
    EXPECT_FALSE(once->Handle(player));

    Furniture_Base* toggle = Plain({F::AllowInOperate});
    EXPECT_TRUE(toggle->Handle(player));
    EXPECT_TRUE(toggle->inOperate);
    EXPECT_TRUE(toggle->Handle(player));
    EXPECT_FALSE(toggle->inOperate);

    Furniture_Base* instant = Plain({F::Immediately});
    screen->realTime = 42.7;
    EXPECT_TRUE(instant->Handle(player));
    EXPECT_FALSE(instant->inOperate);
    // The time is stored as a whole number with the fraction cut off: 42.7 gives 42, not 43.
    EXPECT_EQ(instant->lastOperatetime, 42);
}

TEST_F(FurnitureBaseTest, OutlineFollowsTheRulesAndShowsOnlyForThePlayer) {
    MakePlayer({0, 0, 0});
    RuleFakeStudent* stu = Student({2, 0, 0}, "Vetch");
    Furniture_Base* f = Plain({F::OnlyPlayer});
    player->pickCD = 0;
    EXPECT_TRUE(f->Outline(player, true));
    EXPECT_EQ(Highlight(f), 1);
    EXPECT_FALSE(f->Outline(stu, true)) << "she may not use it";
    // The highlight was already 1 from the player's aim. A refused student gets false back but
    // leaves it as it was.
    EXPECT_EQ(Highlight(f), 1) << "a student's aim changes no material";
    EXPECT_FALSE(f->Outline(player, false));
    EXPECT_EQ(Highlight(f), 0);
    // Furniture that operates by itself gives no outline, even to the player, who is otherwise
    // allowed.
    Furniture_Base* automatic = Plain({F::AutoOperate});
    EXPECT_FALSE(automatic->Outline(player, true));
}

TEST_F(FurnitureBaseTest, ProvidedItemGoesToThePlayerOnlyIntoAnEmptyHand) {
    MakePlayer({0, 0, 0});
    RuleFakeStudent* stu = Student({2, 0, 0}, "Vetch");
    // Immediately leaves nothing running after the first call, so the second one below isn't
    // refused as a re-entry.
    Furniture_Base* f = Plain({F::Immediately});
    f->cfg->provideProp = "Prop/Water";
    // A student with a cool-down left would be refused, as the permission table shows.
    stu->pickCD = 0;
    EXPECT_TRUE(f->Handle(stu));
    EXPECT_EQ(Held(player), "Water") << "whoever operates, the player gets it";
    EXPECT_EQ(Held(stu), "");
    Prop_Base* first = player->CarriedProp();
    // The player's full hand doesn't stop the student from operating, since only the operator's
    // own hand is judged. Comparing pointers shows it is the same Water and not a new one.
    EXPECT_TRUE(f->Handle(stu));
    EXPECT_EQ(player->CarriedProp(), first) << "a full hand keeps what it holds";
}

}  // namespace
