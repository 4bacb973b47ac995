/*
 * Checks the player's state machine: what normal play, hiding, being shown and dying do on entry,
 * while they last and on leaving. Keys and the move stick are set through small helpers and stay
 * as set until changed, while the fixture's frames let the current state react. Results are read
 * from the state object, the animator layers, the sound sources, the log and the recorded waves.
 * Several checks turn a rate into a number of frames, so a changed speed, drain or delay also
 * changes the frame counts.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "tests/units/PlayerFixture.h"
#include "units/Player_State_Normal.h"

namespace {

using PlayerStateTest = PlayerFixture;
using engine::Input;
using engine::Vector3;

// The key stays down until it is released here or the fixture resets the input, so a test that
// runs on must let go itself.
void Hold(const char* key, bool down) { Input::SetKey(Input::KeyFromName(key), down); }
void Walk(float forward) { Input::SetStick(Input::Stick::Move, {0, forward}); }

// The cast is unchecked and holds only as long as the machine keeps a Player_State_Normal under
// GRAND.
Player_State_Normal* Normal(PlayerController* p) {
    return static_cast<Player_State_Normal*>(p->_fsm->Get(UnitState::GRAND));
}

TEST_F(PlayerStateTest, TheMachineHoldsFourStatesAndLeavingNormalPlayDousesTheLight) {
    PlayerController* p = MakePlayer({0, 0, 0});
    for (UnitState id : {UnitState::GRAND, UnitState::Hiding, UnitState::JUMP, UnitState::Show})
        EXPECT_NE(p->_fsm->Get(id), nullptr);
    EXPECT_EQ(p->_fsm->Get(UnitState::PATROL), nullptr);
    EXPECT_EQ(p->_fsm->OldId(), UnitState::GRAND);
    p->SetFlashlight(true);
    // The light is put out by the change of state itself; no frame runs before the checks.
    p->SetState(UnitState::Show);
    EXPECT_FALSE(p->flashlightState);
    EXPECT_FALSE(p->flashlight->enabled());
    // Show and back never change the state by themselves.
    Frames(30);
    EXPECT_EQ(p->_fsm->Id(), UnitState::Show);
}

TEST_F(PlayerStateTest, RunningNeedsOneStaminaAndEndsAtZero) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->SetStamina(0.5f);
    Hold("Left Shift", true);
    Walk(1);
    Frames(30);
    // Shift and stick ask for a run, but 0.5 is under the 1 needed to start, so he walks with the
    // walking sound.
    EXPECT_FALSE(Normal(p)->run);
    EXPECT_EQ(Playing(p->audio[0].Get()), "FootStep_01");

    p->SetStamina(10);
    Frames(3);
    ASSERT_TRUE(Normal(p)->run);
    EXPECT_EQ(Playing(p->audio[0].Get()), "Run_03");
    EXPECT_FLOAT_EQ(p->anim->GetFloat("Speed"), 2);
    const float z = p->Pos().z, before = p->Stamina();
    // One second of running covers about 5.5 and costs about 1.5 stamina.
    Frames(60);
    EXPECT_NEAR(p->Pos().z - z, 5.5f, 0.1f);
    EXPECT_NEAR(before - p->Stamina(), 1.5f, 0.05f);

    // Run on until the stamina is gone, panting from the moment it drops below 0.
    Frames(60 * 6);
    // At 1.5 a second, 10 lasts about 6.7 seconds or 400 frames, and 423 have run by now. Shift is
    // still held, so this also shows that an empty player does not start again.
    EXPECT_FALSE(Normal(p)->run);
    EXPECT_LE(p->Stamina(), 0);
    EXPECT_TRUE(p->inBreathe);
    EXPECT_EQ(Playing(p->audio[0].Get()), "FootStep_01");
    EXPECT_FLOAT_EQ(p->anim->GetFloat("Speed"), 1);
}

TEST_F(PlayerStateTest, ThePlayScreenRunToggleRunsAndIsResetWhenTheRunEnds) {
    PlayerController* p = MakePlayer({0, 0, 0});
    EXPECT_FLOAT_EQ(screen->shownSan, 100);
    // Counted from here, because starting up may already have reset the toggle.
    const int resets = screen->shiftResets;
    screen->inShift = true;
    Walk(1);
    Frames(5);
    EXPECT_TRUE(Normal(p)->run);
    EXPECT_EQ(screen->shiftResets, resets);
    // Crawling never runs: the toggle is put back every frame.
    p->SetInCrawl(true);
    Frames(2);
    EXPECT_FALSE(Normal(p)->run);
    EXPECT_FALSE(screen->inShift);
    // Two frames of crawling give exactly two resets, one for each frame.
    EXPECT_EQ(screen->shiftResets, resets + 2);
}

TEST_F(PlayerStateTest, StaminaComesBackOnlyThreeSecondsAfterRunning) {
    PlayerController* p = MakePlayer({0, 0, 0});
    Hold("Left Shift", true);
    Walk(1);
    Frames(60);
    Hold("Left Shift", false);
    Walk(0);
    Frames(1);
    const float rested = p->Stamina();
    // Together with the frame before, 171 frames or 2.85 seconds of rest: still inside the delay,
    // so nothing has come back. The 70 after it bring the rest to about 4 seconds.
    Frames(170);
    EXPECT_FLOAT_EQ(p->Stamina(), rested);
    Frames(70);
    EXPECT_GT(p->Stamina(), rested);
    const float s = p->Stamina();
    Frames(60);
    // Once it has begun, recovery adds 0.6 a second.
    EXPECT_NEAR(p->Stamina() - s, 0.6f, 0.02f);
}

// One way of moving and the noise expected from it.
struct FootstepCase {
    const char* what;
    Vector3 at;
    bool run;
    const char* rescued;
    float range;  // 0: silent
    // Whether the wave names the player as its origin; it has no effect in the silent case, where
    // there is no wave to look at.
    bool fromPlayer;
};
const FootstepCase kFootstepCases[] = {
    {"walking", {0, 0, -4}, false, "", 3, true},
    {"running", {0, 0, -4}, true, "", 16, false},
    {"crawling", {10, 0.5f, -4}, false, "", 16, true},
    {"crawling with Pellard rescued", {10, 0.5f, -4}, false, "Pellard", 0, false},
};

class Footsteps : public PlayerFixture, public ::testing::WithParamInterface<FootstepCase> {};

TEST_P(Footsteps, MakeNoiseEveryTwoSeconds) {
    const FootstepCase& c = GetParam();
    Rescue(c.rescued);
    PlayerController* p = MakePlayer(c.at);
    Frames(61);  // the room is read each second: a pipe makes him crawl first
    // Drops what was heard while waiting for the room to be read, so only the steps below are
    // counted.
    waves.clear();
    Hold("Left Shift", c.run);
    Walk(0.5f);
    Frames(60 * 4 + 30);
    if (c.range == 0) {
        EXPECT_TRUE(waves.empty());
        EXPECT_EQ(Playing(p->audio[0].Get()), "");
    } else {
        // 270 frames are 4.5 seconds: enough for two waves two seconds apart, with half a second
        // to spare.
        EXPECT_EQ(waves.size(), 2u);
        for (const auto& w : waves) {
            EXPECT_FLOAT_EQ(w.range, c.range);
            EXPECT_FLOAT_EQ(w.time, 2);
            EXPECT_EQ(w.origin == p, c.fromPlayer);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerStateTest, Footsteps, ::testing::ValuesIn(kFootstepCases),
                         [](const auto& info) { return CaseName(info.param.what); });

TEST_F(PlayerStateTest, TheFootstepSoundIsChosenOnEntry) {
    PlayerController* p = MakePlayer({8, 0, 0});
    Walk(0);
    Frames(1);
    EXPECT_EQ(Normal(p)->moveAudio, "FootStep_01");
    p->SetPos({10, 0.5f, 0});
    Frames(61);
    ASSERT_TRUE(p->InCrawl());
    EXPECT_EQ(Normal(p)->moveAudio, "FootStep_01");
    // Starting to crawl inside normal play keeps the old sound. Leaving for Show and coming back
    // enters the state again, and only then is the crawling sound picked.
    p->SetState(UnitState::Show);
    p->SetState(UnitState::GRAND);
    EXPECT_EQ(Normal(p)->moveAudio, "FootStep_02");
    EXPECT_EQ(p->anim->CurrentStateName(1), "Grand_Crawl");
}

TEST_F(PlayerStateTest, HidingCalmsTheHeartAndGivesBackBreath) {
    PlayerController* p = MakePlayer({0, 0, 0});
    p->SetStamina(1);
    p->SetState(UnitState::Hiding);
    EXPECT_TRUE(PoolPlays("Heartbeat"));
    Frames(240);
    // Four seconds of hiding at 1.5 a second bring 1 up to 7. Another five would pass the limit,
    // so the later check finds exactly 10.
    EXPECT_NEAR(p->Stamina(), 7, 0.16f);
    Frames(300);
    EXPECT_FLOAT_EQ(p->Stamina(), 10);
    p->SetState(UnitState::GRAND);
    EXPECT_FALSE(PoolPlays("Heartbeat"));
}

// A way to die and the animator state expected on layer 0.
struct DeathCase {
    DeathMode mode;
    const char* pose;
};

class DeathPose : public PlayerFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathPose, IsThePoseOfHowHeDies) {
    const DeathCase& c = GetParam();
    PlayerController* p = MakePlayer({0, 0, 0});
    // Has to be set before the change to JUMP, because the pose is picked on entry and checked
    // without a frame in between.
    p->deathMode = c.mode;
    p->SetState(UnitState::JUMP);
    EXPECT_EQ(p->anim->CurrentStateName(0), c.pose);
    EXPECT_EQ(p->anim->CurrentStateName(2), "Grand");
    EXPECT_TRUE(
        engine::Log::Contains(std::string("死因") + PlayerController::DeathModeName(c.mode)));
    // The fixture empties the log before a test, so a line found here comes from this death.
    EXPECT_EQ(engine::Log::Contains("播放Jump"), c.mode == DeathMode::Jump);
}

// The pose also serves as the test's name, so the poses have to differ from each other.
INSTANTIATE_TEST_SUITE_P(PlayerStateTest, DeathPose,
                         ::testing::Values(DeathCase{DeathMode::Jump, "Jump"},
                                           DeathCase{DeathMode::Assassin, "Assassin"},
                                           DeathCase{DeathMode::Crazy, "Crazy"},
                                           DeathCase{DeathMode::None, "Grand"}),
                         [](const auto& info) { return CaseName(info.param.pose); });

TEST_F(PlayerStateTest, TheFlashlightKeyTogglesUnlessTheTabletIsUpOrPowerIsOut) {
    PlayerController* p = MakePlayer({0, 0, 0});
    // One full tap: a frame with the key down and one with it up, so the next tap counts as a new
    // press.
    auto tapF = [] {
        Hold("F", true);
        Frames(1);
        Hold("F", false);
        Frames(1);
    };
    tapF();
    EXPECT_TRUE(p->flashlightState);
    tapF();
    EXPECT_FALSE(p->flashlightState);
    // The light is off at this point, so a tap that got through would show as on.
    BattleManager::ViewPad = true;
    tapF();
    EXPECT_FALSE(p->flashlightState);
    BattleManager::ViewPad = false;
    screen->RemainPower = 0;
    tapF();
    EXPECT_FALSE(p->flashlightState);
    EXPECT_TRUE(PoolPlays("Denied"));
}

}  // namespace
