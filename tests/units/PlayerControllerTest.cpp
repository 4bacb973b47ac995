/*
 * Checks the player's rules one at a time on a live player: stamina and sanity, aiming, sight,
 * crawling, the flashlight, walking, turning and the trace. A test takes its world from the
 * fixture, then either writes a value and reads the result at once, or sets input and steps frames
 * until the effect shows. Calling Second() by hand runs the once-a-second work without stepping
 * the runtime. Effects on the outside are read back from the fixture's screen, battle manager,
 * sound pool and recorded waves. Many numbers sit close to a rule's limit, so changing a rule
 * means changing the cases around it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "framework/ArchivesData_SO.h"
#include "tests/units/PlayerFixture.h"

namespace {

using PlayerControllerTest = PlayerFixture;
using engine::Vector3;

// Nothing is set between MakePlayer() and the checks, so these are the values the player has after
// its zero-length first step.
TEST_F(PlayerControllerTest, StartsWithCameraOnTheHeadAndTheFlashlightOff) {
    PlayerController* p = MakePlayer({0, 0, 0});
    ASSERT_NE(p->cam, nullptr);
    EXPECT_TRUE(p->cam->node()->IsChildOf(p->headRoot.get()));
    ASSERT_NE(p->flashlight, nullptr);
    EXPECT_FALSE(p->flashlight->enabled());
    EXPECT_TRUE(BattleManager::Player.Is(p));
    EXPECT_FLOAT_EQ(p->Stamina(), 10);
    EXPECT_FLOAT_EQ(p->San(), 100);
    EXPECT_EQ(p->_fsm->Id(), UnitState::GRAND);
}

TEST_F(PlayerControllerTest, StaminaIsCappedAndRunningOutOfBreathPantsUntilFive) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->SetStamina(12);
    EXPECT_FLOAT_EQ(p->Stamina(), 10);
    p->SetStamina(0.5f);
    EXPECT_FALSE(p->inBreathe);
    // Panting starts on the write that takes stamina from 0.5 to below 0; being merely low, as at
    // 0.5, is not enough.
    p->SetStamina(-0.1f);
    EXPECT_TRUE(p->inBreathe);
    EXPECT_EQ(Playing(p->audio[1].Get()), "Breathe");
    EXPECT_TRUE(p->audio[1]->loop());
    struct Case {
        float write, volume;
        bool breathing;
    };
    // Once breathing, each write sets the volume; five or more stops it.
    const Case cases[] = {{0, 1, true}, {2, 0.8f, true}, {4.9f, 0.51f, true}, {5, 0.5f, false}};
    // The volume is 1 minus a tenth of the stamina: 2 gives 0.8 and 4.9 gives 0.51. The write of 5
    // still leaves the volume at 0.5 although it ends the panting. The rows depend on their order,
    // because the breathing state carries over from one to the next.
    for (const Case& c : cases) {
        p->SetStamina(c.write);
        EXPECT_NEAR(p->audio[1]->volume(), c.volume, 1e-4f) << c.write;
        EXPECT_EQ(p->inBreathe, c.breathing) << c.write;
    }
    EXPECT_EQ(Playing(p->audio[1].Get()), "");
    // Starting again needs a fall from above 0 to below it.
    p->SetStamina(0);
    // Stamina is already at 0 from the write before, so going on to -1 does not count as a fall
    // from above 0.
    p->SetStamina(-1);
    EXPECT_FALSE(p->inBreathe);
}

// Twenty direct calls of Second() stand for twenty seconds of panting. Whether a call makes a wave
// is left to chance, so the test asks for at least one wave and fewer than twenty, not an exact
// count.
TEST_F(PlayerControllerTest, PantingMakesNoiseOfWhatBreathIsLeft) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->SetStamina(0.5f);
    p->SetStamina(-1);
    for (int i = 0; i < 20; ++i) p->Second();
    ASSERT_FALSE(waves.empty());
    for (const auto& w : waves) {
        EXPECT_FLOAT_EQ(w.range, 17);
        EXPECT_FLOAT_EQ(w.time, 3);
        EXPECT_EQ(w.origin, nullptr);
    }
    EXPECT_LT(waves.size(), 20u);
}

TEST_F(PlayerControllerTest, SanityComesBackToItsCeilingAndFearSoundsWaitThreeSeconds) {
    PlayerController* p = MakePlayer({0, 0, 0});
    // Sanity regenerates 0.2 a second up to its ceiling and no further.
    p->SetSan(99.9f);
    // 99.9 plus 0.2 would be 100.1, so this call shows the cut at the ceiling; the next one, from
    // 60, shows the plain step.
    p->Second();
    EXPECT_FLOAT_EQ(p->San(), 100);
    p->SetSan(60);
    p->Second();
    EXPECT_FLOAT_EQ(p->San(), 60.2f);
    // Lowering the ceiling together with the sanity keeps it at 40 through the hundreds of calls
    // below. At 0.2 a call, 400 calls would otherwise raise it by 80.
    p->sanMax = 40;
    p->SetSan(40);
    // Within three seconds of the last one, never.
    for (float t : {1.0f, 2.0f, 3.0f}) {
        screen->realTime = t;
        p->Second();
        EXPECT_EQ(p->lastSoundA, 0) << t;
    }
    // From ten seconds on the draw always succeeds.
    screen->realTime = 10.5f;
    p->Second();
    // The time is kept in whole seconds: 10.5 is stored as 10.
    EXPECT_EQ(p->lastSoundA, 10);
    EXPECT_TRUE(PoolPlays("Lights_ShortL") || PoolPlays("laugh") || PoolPlays("Rain_L"));
    // At four seconds about four tries in ten succeed.
    int played = 0;
    for (int i = 0; i < 400; ++i) {
        // Forgetting the last sound makes each try see the same gap of four seconds. Without it,
        // the first success would store 4 and leave no gap for the tries after it.
        p->lastSoundA = 0;
        screen->realTime = 4;
        p->Second();
        played += p->lastSoundA == 4;
    }
    // With 400 tries at 0.4 the share has a standard deviation of about 0.025, so 0.08 allows a
    // little over three of them.
    EXPECT_NEAR(played / 400.0, 0.4, 0.08);
}

TEST_F(PlayerControllerTest, LowSanityStartsOneHuntUnlessSomeoneIsOnTheBack) {
    PlayerController* p = MakePlayer({0, 0, 0});
    FakeStudent* s = MakeStudent({20, 0, 20});
    // StartHunter() in the fixture's battle manager takes the first entry of Hunters, so the list
    // has to be filled before sanity drops.
    BattleManager::Hunters.push_back(s);
    p->SetSan(51);
    EXPECT_EQ(battle->hunts, 0);
    // The limit includes 50 itself: 51 starts nothing, 50 starts the hunt, and the further drop to
    // 30 does not start a second one.
    p->SetSan(50);
    EXPECT_EQ(battle->hunts, 1);
    p->SetSan(30);
    EXPECT_EQ(battle->hunts, 1);

    // Clears the hunter left by the first hunt, so that a hunter already in place cannot be what
    // keeps the count at 1. The child node put under backRoot stands for someone being carried.
    battle->hunter = NightUnitRef();
    engine::Node::Create("Rider", p->backRoot.get());
    p->SetSan(20);
    EXPECT_EQ(battle->hunts, 1);
    Frames(1);
}

TEST_F(PlayerControllerTest, AimFollowsTheHeadRayAndOnlyStudentsWhoWantTheItem) {
    PlayerController* p = MakePlayer({0, 0, 0});
    OutlinedFurniture* desk = MakeFurniture({0, 0, 3});
    Frames(10);
    EXPECT_EQ(p->OperateFurniture(), desk);
    EXPECT_TRUE(desk->shown);
    EXPECT_GT(desk->looks, 0);
    EXPECT_EQ(screen->buttonFurn, desk);

    // A student in the way who does not want the carried item leaves the aim as it was.
    engine::Object::Destroy(desk->node());
    FakeStudent* s = MakeStudent({0, 0, 2}, "Cola");
    // This piece stands well off to the side and is made the aim by hand. If the unwilling student
    // changed the aim, it would be lost.
    p->SetOperateFurniture(MakeFurniture({5, 0, 5}));
    p->PickUpProp(MakeItem("Bread"));
    Frames(10);
    EXPECT_NE(p->OperateFurniture(), nullptr);
    EXPECT_FALSE(p->OperateStudent);

    // Carrying what she wants makes her the aim, highlighted, and drops the furniture.
    p->PickDownProp();
    // FakeStudent compares propName with the name she wants, so the item's name alone decides
    // whether she becomes the aim.
    p->PickUpProp(MakeItem("Cola"));
    Frames(10);
    EXPECT_TRUE(p->OperateStudent == s);
    EXPECT_TRUE(s->outlined);
    EXPECT_EQ(p->OperateFurniture(), nullptr);
    EXPECT_EQ(screen->buttonStu, s);

    // Releasing E swaps the items: she takes the cola and gives back hers.
    s->PickUpProp(MakeItem("Letter"));
    // The key is held for one frame and released for the next, because the swap happens on the
    // release and both states have to be seen by a step.
    engine::Input::SetKey(engine::Input::KeyFromName("E"), true);
    Frames(1);
    engine::Input::SetKey(engine::Input::KeyFromName("E"), false);
    Frames(1);
    ASSERT_NE(s->CarriedProp(), nullptr);
    EXPECT_EQ(s->CarriedProp()->propName, "Cola");
    ASSERT_NE(p->CarriedProp(), nullptr);
    EXPECT_EQ(p->CarriedProp()->propName, "Letter");
    EXPECT_FALSE(s->outlined);

    // Nothing ahead: the aim is cleared.
    engine::Object::Destroy(s->node());
    Frames(10);
    EXPECT_FALSE(p->OperateStudent);
    EXPECT_EQ(p->OperateFurniture(), nullptr);
    EXPECT_EQ(screen->buttonStu, nullptr);
    EXPECT_EQ(screen->buttonFurn, nullptr);
}

TEST_F(PlayerControllerTest, SelfOperatingFurnitureWorksOnceWhenFirstAimed) {
    PlayerController* p = MakePlayer({0, 0, 0});
    OutlinedFurniture* door = MakeFurniture({0, 0, 3}, true);
    Frames(30);
    EXPECT_EQ(p->OperateFurniture(), door);
    EXPECT_TRUE(door->unit.Is(p));
    // Still aimed at: not worked again.
    door->unit = NightUnitRef();
    Frames(30);
    EXPECT_FALSE(door->unit);
}

// One try at turning while crawling with an obstacle ahead of the head.
struct CrawlTurnCase {
    const char* what;
    float wallYaw;  // the wall in front, turned about its centre
    Vector3 size;
    const char* rescued;
    // The direction asked for, handed to Rotation(): true is right, false is left.
    bool add;
    // Whether the body's yaw is expected to change at all.
    bool turns;
};
// Three wide and placed 0.8 ahead, so a yaw of 20 degrees moves its ends by 1.5 * sin(20), about
// 0.51: one end is then about 1.31 ahead, the other about 0.29.
const Vector3 kWall{3, 3, 0.1f};
// A thin post is hit straight ahead while both side rays miss: a tie.
const Vector3 kPost{0.05f, 3, 0.05f};
// A wall turned by -20 degrees recedes on the right, by +20 on the left.
const CrawlTurnCase kCrawlTurnCases[] = {
    {"wall receding right, right", -20, kWall, "", true, true},
    {"wall receding right, left", -20, kWall, "", false, false},
    {"wall receding left, left", 20, kWall, "", false, true},
    {"wall receding left, right", 20, kWall, "", true, false},
    {"tie, right", 0, kPost, "", true, true},
    {"tie, left", 0, kPost, "", false, false},
    {"tie, left, Pellard rescued", 0, kPost, "Pellard", false, true},
};

class CrawlTurn : public PlayerFixture, public ::testing::WithParamInterface<CrawlTurnCase> {};

// The crawl has to begin first, because the turning rule is tried in that pose and the wall is
// placed from where the head is then.
TEST_P(CrawlTurn, OnlyTowardTheRoomierSide) {
    const CrawlTurnCase& c = GetParam();
    Rescue(c.rescued);
    PlayerController* p = MakePlayer({10, 0.5f, 0});
    Frames(61);
    ASSERT_TRUE(p->InCrawl());
    p->SetHeadAngle(PlayerController::kCrawlLevel);
    MakeWall(p->headRoot->position() + Vector3(0, 0, 0.8f), c.wallYaw, c.size);
    const float before = p->node()->eulerAngles().y;
    p->Rotation(true, c.add);
    // DeltaAngle gives the shortest signed difference, so a small left turn from 0 to 359 reads as
    // -1 and not as 359.
    const float turned = engine::Mathf::DeltaAngle(before, p->node()->eulerAngles().y);
    EXPECT_EQ(std::fabs(turned) > 1e-4f, c.turns) << "turned " << turned;
}

INSTANTIATE_TEST_SUITE_P(PlayerControllerTest, CrawlTurn, ::testing::ValuesIn(kCrawlTurnCases),
                         [](const auto& info) { return CaseName(info.param.what); });

// The off-axis case keeps the distance of 20 from the case ahead, at about x 6.8 and z 18.8, so
// the angle is the one thing that differs. The wall stands halfway to its student.
TEST_F(PlayerControllerTest, SeesAStudentOnlyNearOnAxisAndUnblocked) {
    PlayerController* p = MakePlayer({0, 0, 0});
    struct Case {
        const char* what;
        Vector3 at;
        bool wall;
        bool sees;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 20}, false, true},
        {"36 away in plain view", {0, 0, 36}, false, false},
        {"20 degrees off axis",
         {20 * std::sin(20 * engine::Mathf::Deg2Rad), 0,
          20 * std::cos(20 * engine::Mathf::Deg2Rad)},
         false,
         false},
        {"behind a wall", {0, 0, 20}, true, false},
    };
    for (const Case& c : cases) {
        FakeStudent* s = MakeStudent(c.at);
        engine::Node* wall = c.wall ? MakeWall({0, 1, 10}, 0, {4, 6, 0.2f}) : nullptr;
        engine::Physics::SyncTransforms();
        EXPECT_EQ(p->CanLookStu(s), c.sees) << c.what;
        engine::Object::Destroy(s->node());
        if (wall) engine::Object::Destroy(wall);
        // Lets the destroyed student and wall leave the world before the next case, where they
        // could stand in the line of sight.
        Frames(1);
    }
}

TEST_F(PlayerControllerTest, FlashlightCostsPowerAndIsRefusedInABlackout) {
    PlayerController* p = MakePlayer({0, 0, 0});
    const float usage = screen->usageNow;
    p->SetFlashlight(true);
    EXPECT_TRUE(p->flashlightState);
    EXPECT_TRUE(p->flashlight->enabled());
    EXPECT_FLOAT_EQ(screen->usageNow, usage + 1);
    EXPECT_TRUE(PoolPlays("Lights_ShortL"));
    // Switching on a light that is already on must not add its cost twice; switching off gives
    // back exactly the 1 it added.
    p->SetFlashlight(true);
    EXPECT_FLOAT_EQ(screen->usageNow, usage + 1);
    p->SetFlashlight(false);
    EXPECT_FALSE(p->flashlight->enabled());
    EXPECT_FLOAT_EQ(screen->usageNow, usage);
    EXPECT_FALSE(PoolPlays("Lights_ShortL"));

    screen->RemainPower = 0;
    p->SetFlashlight(true);
    EXPECT_FALSE(p->flashlightState);
    EXPECT_FLOAT_EQ(screen->usageNow, usage);
    EXPECT_TRUE(PoolPlays("Denied"));

    screen->RemainPower = 100;
    // With Velquin rescued the light works as before but adds nothing to the power use.
    Rescue("Velquin");
    p->SetFlashlight(true);
    EXPECT_TRUE(p->flashlightState);
    EXPECT_FLOAT_EQ(screen->usageNow, usage);
}

// Standing, the head angle runs from -35 looking up to 35 looking down; crawling, it runs from -80
// to -30. The ranges do not overlap, so entering the pipe has to move the head.
TEST_F(PlayerControllerTest, APipeMakesThePlayerCrawlWithTheCrawlingLookLimits) {
    PlayerController* p = MakePlayer({0, 0, 0});
    // The head eases towards each limit and never passes it.
    engine::Input::SetStick(engine::Input::Stick::Look, {0, 1});
    Frames(300);
    EXPECT_NEAR(p->HeadAngle(), -35, 0.05f);
    engine::Input::SetStick(engine::Input::Stick::Look, {0, -1});
    Frames(300);
    EXPECT_NEAR(p->HeadAngle(), 35, 0.05f);

    p->SetPos({10, 0.5f, 0});
    Frames(61);
    EXPECT_TRUE(p->InCrawl());
    EXPECT_EQ(p->anim->CurrentStateName(2), "Grand_Crawl");
    Frames(1);
    // The look stick is still held down from before, which puts the head on the crawl's lower
    // limit.
    EXPECT_NEAR(p->HeadAngle(), -30, 1e-3f);
    engine::Input::SetStick(engine::Input::Stick::Look, {0, 1});
    Frames(300);
    EXPECT_NEAR(p->HeadAngle(), -80, 0.05f);

    p->SetPos({0, 0, 0});
    Frames(61);
    EXPECT_FALSE(p->InCrawl());
    EXPECT_EQ(p->anim->CurrentStateName(2), "Grand");
}

// With the body turned by 90 degrees, forward on the stick means +x: about 2.2 in one second, with
// z unchanged.
TEST_F(PlayerControllerTest, TheMoveStickWalksTheBodyInItsFacing) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->node()->SetEulerAngles({0, 90, 0});
    engine::Input::SetStick(engine::Input::Stick::Move, {0, 1});
    Frames(61);
    EXPECT_NEAR(p->Pos().x, 2.2f, 0.1f);
    EXPECT_NEAR(p->Pos().z, 0, 1e-3f);
    // The stick stays pushed forward, so the death mode has to be what brings Movefore to zero.
    p->deathMode = DeathMode::Jump;
    Frames(30);
    EXPECT_TRUE(p->Movefore == Vector3::zero());
}

TEST_F(PlayerControllerTest, TheSensitivityScalesTheTurnWithinHalfAndTwice) {
    PlayerController* p = MakePlayer({0, 0, 0});
    // Starts from yaw 0, so the yaw at the end is the turn itself. The last frame with the stick
    // centred keeps one measurement from running into the next.
    const auto turned = [&](float sensitivity) {
        ArchivesData_SO::playArchive()->vSensitivity = sensitivity;
        p->node()->SetEulerAngles({0, 0, 0});
        engine::Input::SetStick(engine::Input::Stick::Look, {1, 0});
        Frames(6);
        engine::Input::SetStick(engine::Input::Stick::Look, {0, 0});
        Frames(1);
        return p->node()->eulerAngles().y;
    };
    const float base = turned(1);
    // Guards the division below: a base near zero would make the ratios meaningless.
    ASSERT_GT(base, 1);
    for (const auto& [sensitivity, scale] :
         {std::pair{0.1f, 0.5f}, {0.5f, 0.5f}, {1.5f, 1.5f}, {2, 2}, {5, 2}})
        EXPECT_NEAR(turned(sensitivity) / base, scale, 1e-3f) << sensitivity;
}

// The null answer is checked twice, before a player exists and after the node is destroyed and a
// frame has passed, so a stale player would show.
TEST_F(PlayerControllerTest, TheTraceShowsThePlayerOrNull) {
    EXPECT_TRUE(PlayerController::TraceState().isNull());
    PlayerController* p = MakePlayer({2, 0, 3});
    p->PickUpProp(MakeItem("Cola"));
    p->SetState(UnitState::Hiding);
    const engine::Json t = PlayerController::TraceState();
    ASSERT_TRUE(t.isObject());
    EXPECT_NEAR(t.find("pos")->items()[0].asFloat(), 2, 0.05f);
    EXPECT_NEAR(t.find("pos")->items()[2].asFloat(), 3, 0.05f);
    EXPECT_EQ(t.find("area")->asString(), "AreaPoint1");
    EXPECT_EQ(t.find("state")->asString(), "Hiding");
    EXPECT_FLOAT_EQ(t.find("san")->asFloat(), 100);
    EXPECT_FLOAT_EQ(t.find("stamina")->asFloat(), 10);
    EXPECT_EQ(t.find("item")->asString(), "Cola");
    EXPECT_FALSE(t.find("flashlight")->asBool());
    engine::Object::Destroy(p->node());
    Frames(1);
    EXPECT_TRUE(PlayerController::TraceState().isNull());
}

// Built by hand instead of from the template, so there is no animator to find. It takes 62 frames
// and not 61 because MakePlayer() and its starting step are not used.
TEST_F(PlayerControllerTest, ABodyWithoutAnimatorStillCrawlsInAPipe) {
    engine::Node* n = engine::Node::Create("BarePlayer");
    n->SetPosition({10, 0.5f, 0});
    PlayerController* p = n->AddComponent<PlayerController>();
    Frames(62);
    EXPECT_EQ(p->anim, nullptr);
    EXPECT_TRUE(p->InCrawl());
    p->SetPos({0, 0, 0});
    Frames(61);
    EXPECT_FALSE(p->InCrawl());
}

}  // namespace
