#pragma once
#include <bitset>
#include <string>

#include "engine/input/Input.h"
#include "framework/InputState.h"

namespace engine {
class Node;
}

// The key-binding section of the settings: a row per action in InputState order, each with its
// name (child 0) and buttons for its main (child 1) and spare key (child 2). A click arms a key;
// the next key pressed and released sets it in the archive and applies it at once, like every
// other setting. Escape cancels, Backspace clears a spare. While armed no action answers, so the
// key chosen does nothing else. A key another action holds changes hands (InputManager::Assign).
class KeyBindingRows {
public:
    static constexpr int kRows = 9;

    // Binds the rows' buttons; a row count that does not match the actions is logged.
    void Bind(engine::Node* rows, engine::Node* hint);
    // The labels from the bindings in force, the hint back to its advice.
    void Refresh();
    void Arm(InputState action, bool spare);
    // Drops an armed key without a change.
    void Cancel();
    // The actions answer again at once; for a window going away.
    void Release();
    bool Armed() const { return armed_; }
    // Every frame while the settings are open.
    void Update();

private:
    engine::Node* Row(int i) const;
    engine::Node* KeyButton(InputState action, bool spare) const;
    std::string ActionName(InputState action) const;
    void Take(engine::KeyCode key);
    void Hint(const std::string& text);

    engine::Node* rows_ = nullptr;
    engine::Node* hint_ = nullptr;
    bool armed_ = false;
    bool liftNextFrame_ = false;
    InputState action_ = InputState::Front;
    bool spare_ = false;
    // Keys that went down since arming: one already held when the button was clicked is no choice.
    std::bitset<engine::Input::KeyCount> downSinceArmed_;
};
