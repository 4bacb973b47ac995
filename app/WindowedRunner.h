#pragma once
#include "app/CommandLine.h"

// The game in a window: SDL display, OpenGL renderer, OpenAL sound, real input, real time.
class WindowedRunner {
public:
    // The process exit code: 0 after a normal quit, 3 when no window can be opened.
    static int Run(const CommandLine& cl);
};
