/*
 * Checks the night's clock and its power store, from the first display to a win or a loss. Each
 * test starts a night with chosen settings and then lets frames pass, reading the numbers and
 * texts of the play window. On difficulty 0 a game minute lasts 1.5 seconds, so an hour takes 90
 * and the whole night 540. Tests that play two nights in a row close the window and clear the
 * timers in between, or events of the first would run on into the second.
 */
#include <cmath>

#include "effects/FogVolme.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/ArchivesData_SO.h"
#include "furniture/Furniture_General.h"
#include "tests/map/NightFixture.h"

class ClockPowerTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        LoadMap();
    }
    // Plays a night of these settings from its start.
    void Night(int startPower, int startTime = 12, int difficulty = 0) {
        // A copy, so that the changes below do not reach the night that OutpostManager keeps.
        auto night =
            std::make_shared<OutpostData_SO>(*OutpostManager::GetOutpost(OutpostType::Basic, 1));
        night->startPower = startPower;
        night->startTime = startTime;
        // The settings and the difficulty have to be in place before StartNight, which begins the
        // night from them.
        OutpostManager::SetOutpost(night, false);
        ArchivesData_SO::playArchive()->difficulty = difficulty;
        StartNight();
    }
    // Seconds of play until the win, or -1 within the limit.
    float SecondsToWin(float limit) {
        while (!PlayWnd::alreadyEnd && Play().realTime < limit) Frames(1);
        // The -1 lets a test tell running into the limit from a real finishing time.
        return PlayWnd::alreadyEnd ? Play().realTime : -1;
    }
};

TEST_F(ClockPowerTest, NightSetUp) {
    Night(50);
    EXPECT_FLOAT_EQ(Play().RemainPower, 100);  // never below 100
    EXPECT_EQ(Play().RemainText, "100");
    EXPECT_FLOAT_EQ(Play().usageNow, 2);
    EXPECT_EQ(Play().TimeNumText, "12  PM");
    EXPECT_EQ(Play().NightNumText, "Night 1");
    EXPECT_EQ(Play().TypeText, "经典夜");
    EXPECT_FLOAT_EQ(PlayWnd::EndTime, 359);
}

TEST_F(ClockPowerTest, TheNightIsWonAtSixInTheMorning) {
    struct Case {
        int difficulty;
        float endTime;
        float seconds;
    };
    // Six hours are 360 game minutes: 540 seconds make 1.5 a minute, and 2700 on difficulty 3 make
    // 7.5.
    for (const Case& c : {Case{0, 359, 540}, Case{3, 359.8f, 2700}}) {
        SCOPED_TRACE(c.difficulty);
        Night(24000, 12, c.difficulty);
        EXPECT_FLOAT_EQ(PlayWnd::EndTime, c.endTime);
        const float won = SecondsToWin(c.seconds + 10);
        EXPECT_NEAR(won, c.seconds, 0.1f);
        EXPECT_EQ(Play().TimeNumText, "6  AM");
        // The inner clock runs from 12 to 18, while the display reads it as 12 PM to 6 AM.
        EXPECT_EQ(PlayWnd::Hour24(), 18);
        EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Transition);
        EXPECT_TRUE(engine::Log::Contains("胜利"));
        EXPECT_EQ(NightLauncher::Outcome(), "win");
        PlayWnd::Close();
        GameRoot::ClearTimer();  // the dawn and the campaign step belong to this night only
    }
}

TEST_F(ClockPowerTest, HoursShowOnTheTwelveHourClock) {
    Night(24000);
    std::vector<std::string> shown{Play().TimeNumText};
    Seconds(1);  // look between the hour marks
    for (int h = 0; h < 5; ++h) {
        // One game hour, 60 minutes of 1.5 seconds. The extra second above keeps each look clear
        // of the change itself.
        Seconds(90);
        shown.push_back(Play().TimeNumText);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"12  PM", "1  AM", "2  AM", "3  AM", "4  AM", "5  AM"}));
}

TEST_F(ClockPowerTest, JumpingToTheEndWinsWithinAGameMinute) {
    Night(24000);
    Seconds(10);
    PlayWnd::JumpToEnd();
    EXPECT_GT(SecondsToWin(20), 0);
    // The 10 seconds already played, at most one game minute of 1.5 seconds, and a little slack
    // for the frame length.
    EXPECT_LE(Play().realTime, 10 + 1.5f + 0.05f);
}

TEST_F(ClockPowerTest, BaseDrainFollowsUsage) {
    Night(24000);
    // First drain after a second, then every 1 / (1.1 x 2) seconds.
    Seconds(11.01f);
    // One drain at 1 second, then one every 0.4545: the remaining 10.01 seconds hold 22 more. That
    // makes 23 drains of 10, leaving 23770.
    EXPECT_FLOAT_EQ(Play().RemainPower, 24000 - 10 * 23);
    // The night starts at usage 2, so this brings it to 0 and the drain must stop.
    PlayWnd::RenovateUsage(-2);
    EXPECT_EQ(Play().UsageText, "0");
    EXPECT_FLOAT_EQ(Play().UsageImage, 0);
    const float before = Play().RemainPower;
    Seconds(10);
    EXPECT_FLOAT_EQ(Play().RemainPower, before);
    PlayWnd::RenovateUsage(-3);
    EXPECT_FLOAT_EQ(Play().UsageImage, 0);  // below zero shows empty
}

TEST_F(ClockPowerTest, CostDisplay) {
    Night(24000);
    struct Case {
        int value;
        int shownTimes;
        const char* text;
    };
    // A cost is shown from 100 up, while a gain is shown even at 10. The 99 therefore leaves both
    // the count and the old +10 text as they were.
    const Case cases[] = {
        {50, 0, ""}, {1200, 1, "-1200"}, {-10, 2, "+10"}, {99, 2, "+10"}, {100, 3, "-100"}};
    float power = Play().RemainPower;
    for (const Case& c : cases) {
        PlayWnd::CostPower(c.value);
        // No frame runs inside the loop, so the base drain cannot disturb this sum.
        power -= static_cast<float>(c.value);
        EXPECT_FLOAT_EQ(Play().RemainPower, power) << c.value;
        EXPECT_EQ(Play().costShown, c.shownTimes) << c.value;
        EXPECT_EQ(Play().RemainCostText, c.text) << c.value;
    }
}

TEST_F(ClockPowerTest, EmptyStoreBlacksOutOnceAndRechargingRestartsTheGenerator) {
    Night(100);
    Play().RemainPower = 60;
    PlayWnd::CostPower(100);
    // 60 less 100 stops at 0 and does not become a debt of 40, which a later recharge would have
    // to pay off first.
    EXPECT_FLOAT_EQ(Play().RemainPower, 0);
    EXPECT_EQ(Sent("Blackout"), 1);
    EXPECT_TRUE(BattleManager::BlackOut());
    // The store is already empty, so neither this cost nor the time after it may announce a second
    // blackout.
    PlayWnd::CostPower(100);
    Seconds(5);
    EXPECT_FLOAT_EQ(Play().RemainPower, 0);
    EXPECT_EQ(Sent("Blackout"), 1);

    // A negative cost is a charge. Any power above zero ends the blackout, and for the generator
    // inOperate means running.
    PlayWnd::CostPower(-10);
    EXPECT_EQ(Sent("Blackin"), 1);
    EXPECT_FLOAT_EQ(Play().RemainPower, 10);
    EXPECT_TRUE(BattleManager::FindGenerator()->inOperate);
    Seconds(5);  // the drain stays stopped for the night
    EXPECT_FLOAT_EQ(Play().RemainPower, 10);
}

TEST_F(ClockPowerTest, ALossAfterTheWinDoesNothing) {
    Night(24000);
    PlayWnd::JumpToEnd();
    ASSERT_GT(SecondsToWin(5), 0);
    PlayWnd::Lose();
    EXPECT_EQ(NightLauncher::Outcome(), "win");
    Seconds(6);  // a loss would have gone back to the title by now
    EXPECT_EQ(engine::SceneManager::Get().ActiveScene()->name(), "PlayMap");
}

TEST_F(ClockPowerTest, ALossReturnsToTheTitle) {
    Night(24000);
    EXPECT_EQ(NightLauncher::Outcome(), "none");
    PlayWnd::Lose();
    EXPECT_EQ(NightLauncher::Outcome(), "lose");
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Transition);
    // Just past the five seconds for which the loss stays on screen.
    Seconds(5.1f);
    EXPECT_FALSE(PlayWnd::State());
    Frames(2);
    EXPECT_EQ(engine::SceneManager::Get().ActiveScene()->name(), "GameRoot_Empty");
}

TEST_F(ClockPowerTest, FogThinsEveryHourOfTheNight) {
    engine::Node* holder = engine::Node::Create("Fog");
    // Kept across scene loads so that the same fog serves both nights.
    engine::SceneManager::Get().DontDestroyOnLoad(holder);
    auto* fog = holder->AddComponent<FogVolme>();
    for (int start : {12, 18}) {
        SCOPED_TRACE(start);
        // The first night thins the fog, so the second has to start from 1 again.
        fog->intensity = 1;
        Night(24000, start);
        // One second past the first hour mark, so exactly one hourly step has been taken: 0.3 / 6
        // = 0.05, leaving 0.95.
        Seconds(91);
        if (start == 12) {
            EXPECT_NEAR(fog->intensity, 1 - 0.3f / 6, 1e-5f);  // 0.3 spread over the six hours
        } else {
            // A night starting at 6 AM has no hours to spread it over; only the dawn thins it.
            EXPECT_TRUE(std::isfinite(fog->intensity));
            // The dawn may take at most 0.005 x 100 = 0.5. Spreading 0.3 over zero hours would
            // instead give a value that is not finite.
            EXPECT_GE(fog->intensity, 1 - 0.005f * 100);
        }
        PlayWnd::Close();
        GameRoot::ClearTimer();
    }
}
