#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The flags of wendry2. Parse fails on an unknown flag or a bad value, with the reason.
struct CommandLine {
    bool headless = false;
    std::optional<float> seconds;
    std::optional<long> frames;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;
    std::string scriptFile;
    std::string autopilot;  // a style: the game plays itself through the input layer
    std::string traceFile;
    std::string night;  // "Basic:1": start that night directly
    // Headless: these nights one after the other in one process, each to its end, through the
    // title between them.
    std::vector<std::string> nights;
    std::string screenshotFile;
    std::string audioFile;  // headless: what the night sounds like, as a WAV file
    bool uiDemo = false;
    bool gles = false;   // the window asks for OpenGL ES 3.0 only, as a phone would
    bool touch = false;  // the on-screen controls show on the desktop too
    bool help = false;

    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
