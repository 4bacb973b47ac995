#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "touch/AndroidInput.h"
#include "units/PlayerController.h"

namespace {

// The player's trace object after every frame of a scripted night on the authored building.
struct Sample {
    float t;
    engine::Json player;
    bool sticks;  // a touch input feeds the player
};

std::vector<Sample> Walk(const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / ("wendry_walk_" + script);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(cl.Parse({"--headless", "--night", "Basic:1", "--seed", "1", "--data-dir", dir.string(), "--script",
                          std::string(WENDRY_TEST_DIR) + "/walks/" + script + ".jsonl"},
                         error))
        << error;
    std::vector<Sample> samples;
    const int hook = engine::Runtime::Get().AddHook(engine::FramePhase::EndFrame, [&samples] {
        samples.push_back({engine::Time::time(), PlayerController::TraceState(), AndroidInput::Instance() != nullptr});
    });
    EXPECT_EQ(HeadlessRunner::Run(cl), 0);
    engine::Runtime::Get().RemoveHook(hook);
    std::filesystem::remove_all(dir);
    return samples;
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

std::string Area(const Sample& s) {
    const engine::Json* a = s.player.find("area");
    return a && a->isString() ? a->asString() : "";
}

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
        if (!s.player.isNull() && (areas.empty() || areas.back() != Area(s))) areas.push_back(Area(s));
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

}  // namespace
