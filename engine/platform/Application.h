#pragma once
// The running program: its version and a quit request the main loop honours at the end of a frame.
#include <string>

namespace engine {

class Application {
public:
    static std::string Version();  // "1.0.0"; the UI prefixes "V "
    static void Quit();
    static bool IsQuitRequested();
};

}  // namespace engine
