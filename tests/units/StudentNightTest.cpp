/*
 * Plays whole nights through the headless runner and judges them by the JSON trace they leave
 * behind. Night turns a night name and a seed into command-line arguments, runs the game to its
 * end and hands back the parsed records in order. The tests then sort those records by kind: log
 * lines carry messages, state records carry a snapshot of the students, and the end record carries
 * the outcome.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"

namespace {

// Every line of a headless night's trace, the player standing still where he starts.
std::vector<engine::Json> Night(const std::string& night, int seed) {
    // One folder per process: other checkouts run this same test at the same time.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("wendry_students_" + night.substr(0, night.find(':')) + std::to_string(seed) +
                      "_" + std::to_string(::getpid()));
    // Anything left by an earlier run with the same process id goes first, so neither an old save
    // nor an old trace can colour this night.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string traceFile = (dir / "trace.jsonl").string();
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(cl.Parse({"--headless", "--night", night, "--seed", std::to_string(seed),
                          "--data-dir", (dir / "save").string(), "--trace", traceFile},
                         error))
        << error;
    EXPECT_EQ(HeadlessRunner::Run(cl), 0);
    std::vector<engine::Json> lines;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        // A fresh Json for each line keeps one record's fields out of the next. Only lines that
        // parse are returned.
        engine::Json j;
        if (engine::Json::Parse(line, j, error)) lines.push_back(j);
    }
    std::filesystem::remove_all(dir);
    return lines;
}

// The lookup is used without a null check, so each record must have a "kind".
std::string Kind(const engine::Json& j) { return j.find("kind")->asString(); }

TEST(StudentNightTest, StudentsRestSearchTravelAndRestAgain) {
    const auto lines = Night("Basic:1", 1);
    std::map<std::string, std::set<std::string>> areas, states;
    std::map<std::string, bool> restedAfterWork;
    std::map<std::string, float> lastTry;
    for (const engine::Json& j : lines) {
        if (Kind(j) == "log") {
            // Students are made where they stand, and a furniture is not retried every tick.
            const std::string text = j.find("text")->asString();
            EXPECT_EQ(text.find("no navmesh"), std::string::npos) << text;
            const float t = j.find("t")->asFloat();
            if (text.rfind("尝试检查", 0) == 0) {
                // The first try of a piece of furniture has nothing to compare with. Later ones
                // must come more than 0.25 s after the one before with the same text.
                if (lastTry.count(text)) {
                    EXPECT_GT(t - lastTry[text], 0.25f) << text;
                }
                lastTry[text] = t;
            }
        }
        if (Kind(j) != "state") continue;
        for (const engine::Json& s : j.find("students")->items()) {
            for (const char* key : {"id", "state", "area", "pos", "san", "stamina"})
                ASSERT_NE(s.find(key), nullptr) << key;
            const std::string id = s.find("id")->asString();
            const std::string state = s.find("state")->asString();
            // A student may be in no area at the moment of a snapshot. Such nulls are left out, so
            // they don't count as a place she travelled to.
            if (!s.find("area")->isNull()) areas[id].insert(s.find("area")->asString());
            // states[id] holds what earlier snapshots showed, so the rest that opens the night
            // doesn't count; GRAND does once PATROL or Move has been seen.
            if (state == "GRAND" && (states[id].count("PATROL") || states[id].count("Move")))
                restedAfterWork[id] = true;
            states[id].insert(state);
        }
    }
    ASSERT_EQ(areas.size(), 3u) << "the night brings three students";
    int travelled = 0, searched = 0, rested = 0;
    for (const auto& [id, seen] : areas) {
        // Each comparison adds 0 or 1, so these are counts of students. The limits below leave
        // room for one who stays in a single area or never searches.
        travelled += seen.size() > 1;
        searched += states[id].count("PATROL") > 0;
        rested += restedAfterWork[id];
    }
    EXPECT_GE(travelled, 2);
    EXPECT_GE(searched, 2);
    EXPECT_GE(rested, 1);
}

TEST(StudentNightTest, AStillPlayerOnAChallengeNightIsFoundAndKilled) {
    int lost = 0;
    for (int seed : {1, 2, 3}) {
        const auto lines = Night("Challeng:3", seed);
        ASSERT_FALSE(lines.empty());
        const engine::Json& end = lines.back();
        ASSERT_EQ(Kind(end), "end");
        // Not each seed has to lose: a night that ends otherwise is skipped, and one loss among
        // the three seeds is enough.
        if (end.find("outcome")->asString() != "lose") continue;
        ++lost;
        bool named = false;
        for (const engine::Json& j : lines)
            if (Kind(j) == "log" &&
                j.find("text")->asString().find("跳杀玩家: ") != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << "seed " << seed << ": the killer and the death mode are logged";
    }
    EXPECT_GE(lost, 1);
}

}  // namespace
