/*
 * Covers furniture that acts on whoever uses or faces it: the wardrobe as a hiding place, the
 * camera, the mirror and the notice board. The wardrobe tests share one piece built in SetUp and
 * go through PressE, which looks, presses and waits for the move to end. What the wardrobe allows
 * depends on battle's hunter and on who presses, so the tests change these between presses. The
 * other pieces are made inside their own tests, and the board reaches its tablet through a Seam
 * that must be served before the press.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/Seam.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Billboard.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Mirror.h"
#include "furniture/Furniture_Wardrobe.h"
#include "furniture/TabletControl.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

using engine::Vector3;
using F = FurnitureFlag;

class WardrobeTest : public FurnitureFixture {
protected:
    void SetUp() override {
        FurnitureFixture::SetUp();
        MakePlayer({0, 0, 0});
        wardrobe = Make<Furniture_Wardrobe>({0, 0, 3}, "Wardrobe", {F::AllowInOperate});
        engine::Node* spot = engine::Node::Create("HidePoint");
        spot->SetParent(wardrobe->node(), false);
        // The hide point is a child of the wardrobe, slightly off its centre, and it is the spot
        // where the hidden player is expected to stand.
        spot->SetLocalPosition({0, 0, -0.2f});
        wardrobe->relatedTrans.node = spot;
        // This replaces the camera's near plane while he hides, and leaving must bring back the
        // usual 0.2.
        wardrobe->cameraCilpMin = 0.05f;
    }
    void PressE() {
        wardrobe->Look(player);
        Press(wardrobe, player);
        // A second and a half lets the move in or out finish, so the state read afterwards is the
        // settled one.
        Frames(90);
    }
    Furniture_Wardrobe* wardrobe = nullptr;
};

TEST_F(WardrobeTest, EHidesThePlayerAndEAgainLetsHimOut) {
    wardrobe->Look(player);
    EXPECT_EQ(wardrobe->desc, "进入掩体");
    PressE();
    EXPECT_EQ(player->State(), UnitState::Hiding);
    EXPECT_TRUE(wardrobe->inOperate);
    EXPECT_LT(Tool::LoginDis(player->Pos(), wardrobe->relatedTrans.get()->position()), 0.05f);
    EXPECT_EQ(player->OperateFurniture(), wardrobe);
    EXPECT_EQ(screen->buttonFurn, wardrobe) << "the leave button shows while hidden";
    EXPECT_FLOAT_EQ(player->cam->nearClipPlane(), 0.05f);
    EXPECT_EQ(wardrobe->desc, "离开掩体");

    PressE();
    EXPECT_EQ(player->State(), UnitState::GRAND);
    EXPECT_FALSE(wardrobe->inOperate);
    // The wardrobe stands at z 3, so anything past 3.5 means he has left the hide point at 2.8 and
    // is clear of the piece.
    EXPECT_GT(player->Pos().z, 3.5f) << "he steps out in front of the door";
    EXPECT_FLOAT_EQ(player->cam->nearClipPlane(), 0.2f);
}

TEST_F(WardrobeTest, AHunterOnHisHeelsKeepsTheDoorShutButNotTheWayOut) {
    RuleFakeStudent* hunter = Student({-3, 0, 0}, "Tavrin");
    battle->hunter = NightUnitRef(hunter);
    PressE();
    EXPECT_EQ(player->State(), UnitState::GRAND);
    EXPECT_TRUE(engine::Log::Contains("门推不开"));

    battle->hunter = NightUnitRef();
    PressE();
    ASSERT_EQ(player->State(), UnitState::Hiding);
    // The hunter is put back only once the player is inside, which shows that the check guards
    // entry and not exit.
    battle->hunter = NightUnitRef(hunter);
    PressE();
    EXPECT_EQ(player->State(), UnitState::GRAND);
    // The same hunter now counts as a boss, and the press that was refused at the start goes
    // through.
    hunter->attr->flags.push_back(StuFlagEnum::Boss);
    PressE();
    EXPECT_EQ(player->State(), UnitState::Hiding) << "from a boss he may still hide";
}

TEST_F(WardrobeTest, ASearchFindsTheHiddenPlayerAndOtherwiseOnlyMakesItsNoise) {
    RuleFakeStudent* seeker = Student({1, 0, 4}, "Tavrin");
    wardrobe->cfg->audioRange = 6;
    wardrobe->cfg->audioTime = 1;
    wardrobe->cfg->audioPath = "Gear";
    // Earlier waves are dropped, so the single one counted is the noise of searching an empty
    // wardrobe.
    waves.clear();
    EXPECT_TRUE(Press(wardrobe, seeker));
    EXPECT_EQ(waves.size(), 1u);
    EXPECT_EQ(player->deathMode, DeathMode::None);
    EXPECT_FALSE(wardrobe->inOperate);

    PressE();
    ASSERT_EQ(player->State(), UnitState::Hiding);
    EXPECT_TRUE(Press(wardrobe, seeker));
    // The search ends the hiding as well, so the wardrobe is free again and not stuck in
    // operation.
    EXPECT_FALSE(wardrobe->inOperate) << "she leaves it empty";
    EXPECT_EQ(player->deathMode, DeathMode::Jump);
}

TEST_F(WardrobeTest, MendingACameraWearsDownBrackle) {
    GameRoot::Instance()->ShowArchive = std::make_shared<ArchivesData_SO>();
    GameRoot::Instance()->ShowArchive->difficulty = 2;
    RuleFakeStudent* brackle = Student({2, 0, 0}, "Brackle");
    auto* cam = Make<Furniture_Camera>({0, 2, 3}, "Camera", {F::AllowInOperate});
    // For a camera inOperate means wrecked: it starts false, Brackle's press sets it, and the
    // player's press clears it. That is why the player has nothing to do here yet.
    EXPECT_FALSE(cam->Handle(player)) << "a working camera needs no mending";
    EXPECT_TRUE(Press(cam, brackle));
    EXPECT_TRUE(cam->inOperate);
    EXPECT_FALSE(Press(cam, brackle)) << "already wrecked";
    EXPECT_TRUE(Press(cam, player));
    EXPECT_FALSE(cam->inOperate);
    EXPECT_NEAR(brackle->San(), 100 - 25.25f, 1e-3);
}

}  // namespace

namespace {

// A tablet that records what notice boards post.
class PostTablet : public engine::Behaviour, public TabletControl {
public:
    std::string sender;
    std::vector<std::string> posted;
    int raised = 0;
    // Registers the tablet with the Seam as soon as the component wakes, so a board can post to it
    // without holding a reference.
    void Awake() override { Seam<TabletControl>::Serve(this); }
    AreaPoint* NowBroadcastArea() const override { return nullptr; }
    void OpenBroadcast(AreaPoint*) override {}
    void AddMessage(const std::string& s, const std::vector<std::string>& m, bool) override {
        sender = s;
        posted = m;
    }
    // Counts calls whatever the flag says, which is enough to see that the board raised the tablet
    // once.
    void EntryMonito(bool) override { ++raised; }
    void OpenRader() override {}
    void ReceivePingloom() override {}
    float PingloomValue() const override { return 0; }
};

TEST_F(WardrobeTest, LookingIntoAMirrorInTheDarkDrainsSanity) {
    // Ten seconds cost 44 sanity, or 4.4 a second; with Lindow rescued it is a fifth less, 35.2.
    // The row without the rescue comes first, because nothing undoes the rescue between the rows.
    const struct {
        bool lindowRescued;
        float cost;
    } cases[] = {{false, 44}, {true, 35.2f}};
    for (const auto& c : cases) {
        if (c.lindowRescued) Rescue("Lindow");
        auto* mirror = Make<Furniture_Mirror>({0, 1.5f, 3}, "Mirror", {F::AutoOperate});
        mirror->node()->GetComponent<engine::BoxCollider>()->size = {2, 4, 0.2f};
        engine::Physics::SyncTransforms();
        player->flashlightState = true;
        // The mirror is never pressed: with AutoOperate it has to start by itself, so a few frames
        // with the light on show that it holds back.
        Frames(12);
        EXPECT_FALSE(mirror->inOperate) << "not with the flashlight on";
        player->flashlightState = false;
        // Operated furniture and sanity are reset just before the ten seconds, so nothing from the
        // lit phase enters the measurement.
        player->SetOperateFurniture(nullptr);
        player->SetSan(100);
        player->sanMax = 0;  // no recovery while we measure
        Frames(60 * 10);
        EXPECT_NEAR(player->San(), 100 - c.cost, 1.0) << c.lindowRescued;
        engine::Object::Destroy(mirror->node());
        Frames(12);
    }
}

TEST_F(WardrobeTest, ANoticeBoardPostsToTheMessengerAndRaisesTheTablet) {
    // The tablet is made before the board is pressed, since its Awake is what makes it available
    // to the board.
    auto* tablet = engine::Node::Create("Tablet")->AddComponent<PostTablet>();
    auto* board = Make<Furniture_Billboard>({0, 0, 3}, "Billboard", {F::Immediately});
    board->messageName = "学生会";
    board->messages = {"今晚不要留在教室"};
    EXPECT_TRUE(Press(board, player));
    EXPECT_EQ(tablet->sender, "学生会");
    EXPECT_EQ(tablet->posted, board->messages);
    EXPECT_EQ(tablet->raised, 1);
}

}  // namespace
