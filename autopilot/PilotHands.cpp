/*
 * Turns the pilots' decisions into input state for keys, sticks and window clicks. A tap is a
 * press remembered in taps_ and undone by the next BeginFrame, while held_ keeps the keys that
 * must stay down across frames.
 */
#include "autopilot/PilotHands.h"

#include "engine/input/Input.h"
#include "engine/ui/UIScript.h"

void PilotHands::BeginFrame() {
    // A key both tapped and held stays down, or the tap would end the hold.
    for (engine::KeyCode k : taps_)
        if (!held_.count(k)) engine::Input::SetKey(k, false);
    taps_.clear();
}

void PilotHands::Hold(engine::KeyCode key, bool down) {
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    engine::Input::SetKey(key, down);
}

void PilotHands::Tap(engine::KeyCode key) {
    engine::Input::SetKey(key, true);
    taps_.insert(key);
}

void PilotHands::Move(engine::Vector2 stick) {
    engine::Input::SetStick(engine::Input::Stick::Move, stick);
}

void PilotHands::Look(engine::Vector2 stick) {
    engine::Input::SetStick(engine::Input::Stick::Look, stick);
}

bool PilotHands::Click(const std::string& path) {
    std::string error;
    return engine::ui::UIScript::ClickPath(path, error);
}

void PilotHands::Release() {
    for (engine::KeyCode k : held_) engine::Input::SetKey(k, false);
    held_.clear();
    Move({});
    Look({});
}
