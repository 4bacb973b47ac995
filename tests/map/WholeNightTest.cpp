/*
 * Plays complete nights at 60 frames a second and checks that power, generator, temperature and
 * clock agree from start to finish. StartNightOn prepares the outpost's record and then either
 * builds the fixture map or goes through NightLauncher, so the same scenario runs on both maps.
 * Progress is followed through PlayWnd's clock and the recorded events. Further tests cover the
 * parsing of night names and the choice of entry points in the full building.
 */
#include "furniture/Furniture_General.h"
#include "tests/map/NightFixture.h"

// A whole night on the small fixture map, and through the launcher on the authored building.
class WholeNightTest : public NightFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Without students: nobody comes for the player when the power runs out.
    void StartNightOn(bool building, int startPower) {
        // The changed record is not handed on to either branch, so this relies on GetOutpost
        // giving out the same record that the night is started from. The changes must come before
        // the start.
        auto night = OutpostManager::GetOutpost(OutpostType::Basic, 1);
        night->startPower = startPower;
        night->mainStudents.clear();
        night->candidateStudents.clear();
        if (building) {
            std::string error;
            ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
            // The launched night may need some frames before it is running. The limit of 10 turns
            // a night that never opens into a failed assertion instead of an endless loop.
            for (int i = 0; i < 10 && !PlayWnd::State(); ++i) Frames(1);
            EXPECT_FALSE(engine::Log::Contains("PlayMap.json", engine::LogLevel::Error));
        } else {
            LoadMap();
            StartNight();
        }
        ASSERT_TRUE(PlayWnd::State());
    }
};

INSTANTIATE_TEST_SUITE_P(Maps, WholeNightTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Building" : "Fixture"; });

TEST_P(WholeNightTest, PowerRunsOutTheGeneratorComesBackAndSixAMWins) {
    StartNightOn(GetParam(), 3000);
    Furniture_General* gen = BattleManager::FindGenerator();
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(gen->inOperate);
    AreaPoint* cooled = nullptr;
    // Takes the first area that can be cooled, whichever map is loaded.
    for (AreaPoint* a : BattleManager::AreaPoint())
        if (a->canAirCond && !cooled) cooled = a;
    ASSERT_NE(cooled, nullptr);
    // Switched on as the tablet does it, with its usage, so the outage can switch it off again.
    cooled->inAirCond = true;
    PlayWnd::RenovateUsage(2);

    // Run after each frame, so a temperature that leaves the range from 16 to 24 for a single
    // frame is caught too.
    auto checkTemperatures = [] {
        for (AreaPoint* a : BattleManager::AreaPoint())
            ASSERT_TRUE(a->temperature >= 16 && a->temperature <= 24)
                << a->areaBaseName << " " << a->temperature;
    };
    // The clock limit ends the loop even if the power never runs out; the checks after it then
    // fail.
    while (Sent("Blackout") == 0 && Play().realTime < 540) {
        Frames(1);
        checkTemperatures();
    }
    // Usage 4 drains 44 a second: about 3000 / 44 seconds in, the empty store stops the generator.
    EXPECT_NEAR(Play().realTime, 3000 / 44.0f, 3);
    EXPECT_FLOAT_EQ(Play().RemainPower, 0);
    EXPECT_FALSE(gen->inOperate);
    EXPECT_TRUE(BattleManager::Outage());
    // The whole usage of 4 is gone: 2 for the generator and 2 for the cooling. After the restart
    // below only the generator's 2 return, because the outage ended the cooling for good.
    EXPECT_FLOAT_EQ(Play().usageNow, 0);
    EXPECT_FLOAT_EQ(cooled->temperature, 16);

    Seconds(30);
    // A negative cost adds power. These 10 units are enough to bring the generator back, and no
    // further call is needed for it.
    PlayWnd::CostPower(-10);
    EXPECT_EQ(Sent("Blackin"), 1);
    EXPECT_TRUE(gen->inOperate);
    EXPECT_FLOAT_EQ(Play().usageNow, 2);
    cooled->inAirCond = false;

    // The night should end at 540; the margin up to 560 lets a late end show up as a wrong time
    // and keeps the loop finite.
    while (!PlayWnd::alreadyEnd && Play().realTime < 560) {
        Frames(1);
        checkTemperatures();
    }
    EXPECT_NEAR(Play().realTime, 540, 0.1f);
    EXPECT_EQ(Play().TimeNumText, "6  AM");
    EXPECT_FLOAT_EQ(Play().RemainPower, 10);  // the drain never came back
    EXPECT_EQ(Sent("Blackout"), 1);
    EXPECT_FLOAT_EQ(cooled->temperature, 24);

    engine::Json state = engine::Json::Object();
    NightLauncher::FillTrace(state);
    EXPECT_EQ(state.find("hour24")->asInt(), 18);
    EXPECT_EQ(state.find("clock")->asString(), "6  AM");
    EXPECT_EQ(state.find("night")->find("type")->asString(), "Basic");
    EXPECT_EQ(state.find("areas")->size(), BattleManager::AreaPoint().size());
    EXPECT_EQ((*state.find("areas"))[0].find("name")->asString(), "AreaPoint1");
}

TEST(NightLauncherTest, MalformedNightNamesAreNamed) {
    // Left without values, since they are read only after a successful parse.
    OutpostType type;
    int day;
    std::string error;
    EXPECT_TRUE(NightLauncher::ParseNight("Challeng:3", type, day, error));
    EXPECT_EQ(type, OutpostType::Challeng);
    EXPECT_EQ(day, 3);
    // In turn: an empty name, no colon, no day, an unknown type, a day that is no number and a
    // negative day.
    for (const char* bad : {"", "Basic", "Basic:", "Nightly:1", "Basic:x", "Basic:-1"}) {
        // Emptied each time, so a message from the previous name cannot satisfy the search. Even
        // the empty name must appear in its message, as a pair of quotes.
        error.clear();
        EXPECT_FALSE(NightLauncher::ParseNight(bad, type, day, error)) << bad;
        EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
    }
}

class BuildingTest : public NightFixture {};

TEST_F(BuildingTest, ClosestEntryPointGoesByWalkingDistance) {
    std::string error;
    ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
    for (int i = 0; i < 10 && !PlayWnd::State(); ++i) Frames(1);
    int checked = 0;
    for (AreaPoint* a : BattleManager::AreaPoint()) {
        // With fewer than two points there is no choice to get wrong, and pipes are left out.
        if (a->startPoints.size() < 2 || a->IsPipe()) continue;
        // Asking from the last point itself must lead back to it, within 1 on x and z. An answer
        // that simply took the first point would fail wherever the two lie further apart.
        const engine::Vector3 last = a->ToWorld(a->startPoints.back());
        const engine::Vector3 got = a->ClosestEntryPoint(last);
        EXPECT_LE(std::abs(got.x - last.x), 1.0f) << a->areaBaseName;
        EXPECT_LE(std::abs(got.z - last.z), 1.0f) << a->areaBaseName;
        ++checked;
    }
    // Guards against a loop that skipped nearly everything and so passed without testing much.
    EXPECT_GT(checked, 10);
}
