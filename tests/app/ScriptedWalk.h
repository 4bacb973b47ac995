#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"
#include "tests/app/TraceLines.h"

// Night 1 on the authored building, seed 1, driven by walks/<script>.jsonl of the calling test
// folder; returns every line of its trace. The save and trace live in a folder of this process's
// own, since other checkouts run the same tests at the same time.
inline std::vector<engine::Json> ScriptedWalk(const std::string& tag, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("wendry_" + tag + "_" + script + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string traceFile = (dir / "trace.jsonl").string();
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(cl.Parse(
        {"--headless", "--night", "Basic:1", "--seed", "1", "--data-dir", (dir / "save").string(),
         "--script", std::string(WENDRY_TEST_DIR) + "/walks/" + script + ".jsonl", "--trace",
         traceFile},
        error))
        << error;
    EXPECT_EQ(HeadlessRunner::Run(cl), 0);
    std::vector<engine::Json> lines = ReadTraceLines(traceFile);
    std::filesystem::remove_all(dir);
    return lines;
}
