#pragma once
#include <string>

#include "app/CommandLine.h"

// Runs the game without window or sound device, at a fixed 60 frames a second, as fast as the
// CPU allows, driven by an optional input script and recorded by an optional trace.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr float kDefaultSeconds = 10.0f;

    // The process exit code: 0 on a finished run, 2 on a bad script or trace file.
    static int Run(const CommandLine& cl);
};
