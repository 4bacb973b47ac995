// The campaign through the game's own command line: a won night goes on into the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"
#include "tests/app/TraceLines.h"

namespace fs = std::filesystem;

namespace {

class EntryPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("wendry_campaign_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The trace's state lines of one headless run.
    std::vector<engine::Json> Run(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--headless", "--data-dir", dir.string(), "--trace",
                                     (dir / "trace.jsonl").string()};
        all.insert(all.end(), args.begin(), args.end());
        CommandLine cl;
        std::string error;
        EXPECT_TRUE(cl.Parse(all, error)) << error;
        EXPECT_EQ(HeadlessRunner::Run(cl), 0);
        std::vector<engine::Json> states;
        for (const engine::Json& j : ReadTraceLines(dir / "trace.jsonl"))
            if (j.find("kind")->asString() == "state") states.push_back(j);
        return states;
    }
    static int Day(const engine::Json& state) {
        const engine::Json* night = state.find("night");
        return night && night->isObject() ? night->find("day")->asInt() : -1;
    }
    fs::path dir;
};

TEST_F(EntryPointTest, AWonNightGoesOnIntoTheNext) {
    // Students can find and kill an idle player now; on this seed nobody does before 6 AM.
    const auto states = Run({"--night", "Basic:1", "--seed", "49", "--seconds", "700"});
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(Day(states.front()), 1);
    // Night 2 runs with its own clock and power (it may be lost later: nobody plays).
    auto next = std::find_if(states.begin(), states.end(), [](const engine::Json& s) {
        return Day(s) == 2 && s.find("windowState")->asString() == "Game";
    });
    ASSERT_NE(next, states.end());
    EXPECT_EQ(next->find("clock")->asString(), "2  AM");
    EXPECT_GT(next->find("power")->asFloat(), 23900);
    const engine::Json& record = *next->find("campaign");
    EXPECT_EQ(record.find("outpost")->asInt(), 2);
    EXPECT_EQ(record.find("come")->size(), 3u);  // night 1's three students
}

TEST_F(EntryPointTest, ASecondRunStartsFromTheSavedProgress) {
    Run({"--night", "Basic:1", "--seed", "49", "--seconds", "555"});  // a night won, as above
    const auto states = Run({"--seconds", "2"});
    ASSERT_FALSE(states.empty());
    const engine::Json& record = *states.back().find("campaign");
    ASSERT_TRUE(record.isObject());
    EXPECT_EQ(record.find("outpost")->asInt(), 2);
    EXPECT_EQ(record.find("come")->size(), 3u);
}

}  // namespace
