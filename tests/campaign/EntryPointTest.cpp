// The campaign through the game's own command line: a won night goes on into the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"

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
        std::ifstream in(dir / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            engine::Json j;
            EXPECT_TRUE(engine::Json::Parse(line, j, error)) << line;
            if (j.find("kind")->asString() == "state") states.push_back(j);
        }
        return states;
    }
    static int Day(const engine::Json& state) {
        const engine::Json* night = state.find("night");
        return night && night->isObject() ? night->find("day")->asInt() : -1;
    }
    fs::path dir;
};

TEST_F(EntryPointTest, AWonNightGoesOnIntoTheNext) {
    const auto states = Run({"--night", "Basic:1", "--seconds", "700"});
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(Day(states.front()), 1);
    const engine::Json& last = states.back();
    EXPECT_EQ(Day(last), 2);
    EXPECT_EQ(last.find("windowState")->asString(), "Game");
    EXPECT_EQ(last.find("clock")->asString(), "1  AM");  // about 150 seconds into night 2
    EXPECT_GT(last.find("power")->asFloat(), 20000);
    EXPECT_EQ(last.find("campaign")->find("outpost")->asInt(), 2);
}

}  // namespace
