/*
 * Runs the game headless on a script and lets a test ask what the night looked like at a given
 * second. Run writes the script to a temporary folder, starts the runner with a trace, then sorts
 * the trace lines into states and error texts. At picks a state by time, and Area and Windows read
 * details from it. The folder is also the data folder and lasts for the whole test, so a second
 * Run finds what the first one saved.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"

// A headless night driven by a script; the state lines of its trace by whole second.
class ScriptedNight : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("wendry_ui_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Assertions here end only this helper, not the calling test. The seed is fixed, so the same
    // script starts from the same seed each time.
    void Run(const std::string& script, float seconds, const std::string& night = "Basic:1") {
        std::ofstream(dir / "script.jsonl") << script;
        CommandLine cl;
        std::string error;
        std::vector<std::string> args = {"--headless",
                                         "--seconds",
                                         std::to_string(seconds),
                                         "--seed",
                                         "3",
                                         "--data-dir",
                                         dir.string(),
                                         "--script",
                                         (dir / "script.jsonl").string(),
                                         "--trace",
                                         (dir / "trace.jsonl").string()};
        // No night: the run starts on the title.
        if (!night.empty()) args.insert(args.end(), {"--night", night});
        ASSERT_TRUE(cl.Parse(args, error)) << error;
        // Each run replaces the results of the one before, so At and errors speak of the latest
        // run only.
        states.clear();
        errors.clear();
        ASSERT_EQ(HeadlessRunner::Run(cl), 0);
        std::ifstream in(dir / "trace.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            engine::Json j;
            ASSERT_TRUE(engine::Json::Parse(line, j, error)) << line;
            const std::string kind = j.find("kind")->asString();
            // State lines and error logs are kept; other kinds of trace line are dropped.
            if (kind == "state") states.push_back(j);
            if (kind == "log" && j.find("level")->asString() == "error")
                errors.push_back(j.find("text")->asString());
        }
    }
    // The last state line at or before t.
    const engine::Json& At(float t) const {
        // A time before the first state gives that first state. The list must not be empty. The
        // search relies on the states being in time order, and the added 0.001 lets a state
        // written a hair after t still count.
        const engine::Json* found = &states.front();
        for (const engine::Json& s : states)
            if (s.find("t")->asFloat() <= t + 1e-3f) found = &s;
        return *found;
    }
    static bool Area(const engine::Json& state, const std::string& name, const char* key) {
        for (const engine::Json& a : state.find("areas")->items())
            if (a.find("name")->asString() == name) return a.find(key)->asBool();
        // An unknown name fails the test, so a misspelt room cannot pass for a device that is off.
        ADD_FAILURE() << "no area " << name;
        return false;
    }
    static std::vector<std::string> Windows(const engine::Json& state) {
        std::vector<std::string> out;
        for (const engine::Json& w : state.find("windows")->items()) out.push_back(w.asString());
        return out;
    }
    std::filesystem::path dir;
    std::vector<engine::Json> states;
    std::vector<std::string> errors;
};
