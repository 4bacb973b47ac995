#pragma once
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

// A JSON-lines file of timed input for headless runs: hold or release keys, tap keys, hold the
// move and look sticks, click UI nodes by path, quit. Lines are applied when the game clock
// reaches their "at".
class InputScript {
public:
    enum class Kind { Wait, Key, Tap, Move, Look, Click, Quit };
    struct Action {
        float at = 0;
        Kind kind = Kind::Wait;
        engine::KeyCode key = 0;
        bool down = false;
        engine::Vector2 stick;
        std::string path;
        int line = 0;
    };

    // False with "FILE:LINE: what is wrong" for the first bad line.
    bool Load(const std::string& file, std::string& error);
    bool Parse(const std::string& text, const std::string& file, std::string& error);

    // Applies every line due at game time now (before the frame runs). Returns false once a quit
    // line has been reached.
    bool Apply(float now);
    bool finished() const { return next_ >= actions_.size() && pendingTaps_.empty(); }
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::vector<Action> actions_;
    size_t next_ = 0;
    std::vector<engine::KeyCode> pendingTaps_;  // released on the frame after their press
};
