#pragma once
#include <set>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

// The autopilot's only way into the game: the keys, the two sticks and clicks on window nodes,
// written to the input server exactly as a keyboard, a touch stick or a finger would. Call
// BeginFrame once before the frame's decisions: it lets go of last frame's taps.
class PilotHands {
public:
    void BeginFrame();
    void Hold(engine::KeyCode key, bool down);
    // Pressed now, let go before the next frame's decisions.
    void Tap(engine::KeyCode key);
    void Move(engine::Vector2 stick);
    void Look(engine::Vector2 stick);
    // False, doing nothing, when no active node is at the path.
    bool Click(const std::string& path);
    // Lets go of every key and stick.
    void Release();

private:
    std::set<engine::KeyCode> held_;
    std::set<engine::KeyCode> taps_;
};
