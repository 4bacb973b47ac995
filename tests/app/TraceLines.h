#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// Every line of a run's trace, in order; a line that does not parse fails the calling test.
inline std::vector<engine::Json> ReadTraceLines(const std::filesystem::path& file) {
    std::vector<engine::Json> out;
    std::ifstream in(file);
    std::string error;
    for (std::string line; std::getline(in, line);) {
        engine::Json j;
        EXPECT_TRUE(engine::Json::Parse(line, j, error)) << line << ": " << error;
        out.push_back(j);
    }
    return out;
}
