#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/app/ScriptedWalk.h"
#include "touch/AndroidInput.h"
#include "units/PlayerController.h"

namespace {

// The player's trace object after every frame of a scripted night on the authored building.
struct Sample {
    float t;
    engine::Json player;
    bool sticks;  // a touch input feeds the player
};

// The trace's state lines of a run, in order.
using Trace = std::vector<engine::Json>;

std::vector<Sample> Walk(const std::string& script, Trace* trace = nullptr,
                         const std::string& assets = "") {
    std::vector<Sample> samples;
    const int hook = engine::Runtime::Get().AddHook(engine::FramePhase::EndFrame, [&samples] {
        samples.push_back({engine::Time::time(), PlayerController::TraceState(),
                           AndroidInput::Instance() != nullptr});
    });
    if (!assets.empty()) setenv("WENDRY_ASSETS", assets.c_str(), 1);
    const std::vector<engine::Json> lines = ScriptedWalk("walk", script);
    if (!assets.empty()) unsetenv("WENDRY_ASSETS");
    engine::Runtime::Get().RemoveHook(hook);
    if (trace)
        for (const engine::Json& j : lines)
            if (const engine::Json* kind = j.find("kind"); kind && kind->asString() == "state")
                trace->push_back(j);
    return samples;
}

std::filesystem::path LowPowerDir() {
    return std::filesystem::temp_directory_path() /
           ("wendry_walk_lowpower_" + std::to_string(::getpid()));
}

// The shipped assets with the first night's power cut down to what lasts a few seconds.
std::string LowPowerAssets() {
    namespace fs = std::filesystem;
    const fs::path dir = LowPowerDir();
    fs::remove_all(dir);
    fs::copy(WENDRY_DATA_DIR, dir, fs::copy_options::recursive);
    std::ofstream(dir / "GameData/Outpost/Basic_1.json")
        << R"({"asset": "OutpostData_SO", "type": 0, "day": 1, "startPower": 100, "startTime": 12, "maxStudentCount": 3})";
    return dir.string();
}

// Why the walk cannot run yet, or "" when the building has a player who can be steered.
std::string Missing(const std::vector<Sample>& s) {
    bool player = false, sticks = false;
    for (const auto& x : s) {
        player = player || !x.player.isNull();
        sticks = sticks || x.sticks;
    }
    if (!player) return "the building places no player with a controller";
    if (!sticks) return "the run-wide services create no touch input (AndroidInput)";
    return "";
}

std::string Text(const Sample& s, const char* key) {
    const engine::Json* a = s.player.find(key);
    return a && a->isString() ? a->asString() : "";
}

std::string Area(const Sample& s) { return Text(s, "area"); }

bool Flag(const Sample& s, const char* key) {
    const engine::Json* v = s.player.find(key);
    return v && v->isBool() && v->asBool();
}

float Number(const Sample& s, const char* key) {
    const engine::Json* v = s.player.find(key);
    return v ? v->asFloat() : 0;
}

TEST(WalkTest, FromTheDormThroughItsDoorIntoTheCorridor) {
    const auto samples = Walk("DoorToCorridor");
    if (const std::string m = Missing(samples); !m.empty()) GTEST_SKIP() << m;
    std::vector<std::string> areas;
    for (const auto& s : samples)
        if (!s.player.isNull() && (areas.empty() || areas.back() != Area(s)))
            areas.push_back(Area(s));
    ASSERT_GE(areas.size(), 2u);
    EXPECT_EQ(areas.front(), "AreaPoint9");  // dorm A
    EXPECT_EQ(areas.back(), "AreaPoint12");  // the north corridor, west part
}

TEST(WalkTest, RunningUntilOutOfBreathPantsAndBreathComesBack) {
    const auto samples = Walk("RunOutOfBreath");
    if (const std::string m = Missing(samples); !m.empty()) GTEST_SKIP() << m;
    float startsAt = -1, stopsAt = -1, lowest = 10;
    for (const auto& s : samples) {
        if (s.player.isNull()) continue;
        lowest = std::min(lowest, Number(s, "stamina"));
        if (startsAt < 0 && Flag(s, "breathe")) startsAt = s.t;
        if (startsAt >= 0 && stopsAt < 0 && !Flag(s, "breathe")) stopsAt = s.t;
    }
    // Ten stamina at 1.5 a second of running: out of breath after about 6.7 s of it.
    ASSERT_GT(startsAt, 0);
    EXPECT_NEAR(startsAt - 1.0f, 10 / 1.5f, 0.3f);
    EXPECT_LE(lowest, 0);
    // Once the running stops breath returns after 3 s, at 0.6 a second, and the panting stops at 5.
    ASSERT_GT(stopsAt, startsAt);
    EXPECT_NEAR(stopsAt - startsAt, 3 + (5 - lowest) / 0.6f, 0.3f);
}

TEST(WalkTest, ClimbingIntoAPipeCrawlsThereWithTheCrawlingLookLimits) {
    Trace trace;
    const auto samples = Walk("CrawlIntoPipe", &trace);
    if (const std::string m = Missing(samples); !m.empty()) GTEST_SKIP() << m;
    // Standing in the dorm, the look reaches far down; nobody crawls.
    float standingMax = -90;
    int climbedAt = -1;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        if (s.player.isNull()) continue;
        // On the ladder the player is shown (Show); walking again (GRAND) means the climb ended.
        if (Text(s, "state") != "GRAND") continue;
        if (Area(s) == "AreaPoint29") {
            climbedAt = static_cast<int>(i);
            break;
        }
        if (!Flag(s, "crawl")) standingMax = std::max(standingMax, Number(s, "look"));
    }
    EXPECT_GT(standingMax, 30);
    ASSERT_GE(climbedAt, 0) << "the player never got off the ladder into the pipe";
    // Arrived at the pipe mouth: crawling, looking level along the pipe with the light on.
    const Sample& in = samples[climbedAt];
    EXPECT_TRUE(Flag(in, "crawl"));
    EXPECT_FLOAT_EQ(Number(in, "look"), -80);
    EXPECT_TRUE(Flag(in, "flashlight"));
    EXPECT_GT((*in.player.find("pos"))[1].asFloat(), 3);  // up at pipe height
    // In the pipe the look stays between -80 (level) and -30 (the floor), whatever the stick says.
    float lo = 0, hi = -90;
    for (size_t i = climbedAt; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        EXPECT_TRUE(Flag(s, "crawl"));
        lo = std::min(lo, Number(s, "look"));
        hi = std::max(hi, Number(s, "look"));
    }
    EXPECT_FLOAT_EQ(lo, -80);
    EXPECT_NEAR(hi, -30, 1.5f);
    // The trace carries the same.
    ASSERT_FALSE(trace.empty());
    const engine::Json& last = *trace.back().find("player");
    EXPECT_EQ(last.find("area")->asString(), "AreaPoint29");
    EXPECT_TRUE(last.find("crawl")->asBool());
}

TEST(WalkTest, TurningRoundInThePipeAndUsingTheLadderClimbsBackOut) {
    const auto samples = Walk("ClimbOutOfPipe");
    if (const std::string m = Missing(samples); !m.empty()) GTEST_SKIP() << m;
    bool wasInPipe = false, outAgain = false;
    for (const Sample& s : samples) {
        if (s.player.isNull() || Text(s, "state") != "GRAND") continue;
        if (Area(s) == "AreaPoint29") wasInPipe = true;
        if (wasInPipe && Area(s) == "AreaPoint9") {
            outAgain = true;
            EXPECT_FALSE(Flag(s, "crawl"));
            EXPECT_LT((*s.player.find("pos"))[1].asFloat(), 1);  // back on the dorm floor
        }
    }
    EXPECT_TRUE(wasInPipe);
    EXPECT_TRUE(outAgain) << "the ladder could not be used from inside the pipe";
}

TEST(WalkTest, TheFlashlightIsRefusedDuringABlackout) {
    Trace trace;
    const auto samples = Walk("FlashlightInBlackout", &trace, LowPowerAssets());
    std::filesystem::remove_all(LowPowerDir());
    if (const std::string m = Missing(samples); !m.empty()) GTEST_SKIP() << m;
    // The light goes on while there is power, the blackout puts it out, and F then does nothing.
    bool litWithPower = false, darkAfterRetry = false;
    float blackoutAt = -1;
    for (const engine::Json& line : trace) {
        const engine::Json* p = line.find("player");
        if (!p || p->isNull()) continue;
        const float t = line.find("t")->asFloat();
        const bool lit = p->find("flashlight")->asBool();
        if (line.find("power")->asFloat() > 0) {
            litWithPower = litWithPower || lit;
            continue;
        }
        if (blackoutAt < 0) blackoutAt = t;
        EXPECT_FALSE(lit) << "lit at " << t << " in the blackout";
        darkAfterRetry = darkAfterRetry || t > 8.5f;
    }
    EXPECT_TRUE(litWithPower);
    ASSERT_GT(blackoutAt, 0) << "the power never ran out";
    EXPECT_LT(blackoutAt, 8) << "the second press must come during the blackout";
    EXPECT_TRUE(darkAfterRetry);
}

}  // namespace
