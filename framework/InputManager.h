#pragma once
#include <string>

#include "engine/input/KeyCode.h"
#include "framework/GameRoot.h"
#include "framework/InputManagerBase.h"
#include "framework/InputState.h"

// The game's key bindings: actions live in the game root's current window state. Its authored
// bindings are the template "GameData/InputManager"; the keys the player chose in the settings
// (the archive's keyBindings) are laid over them when it starts and whenever settings apply.
class InputManager : public InputManagerBase<InputState, GameRoot::WindowState> {
public:
    GameRoot::WindowState NowWindowState() const override;
    void Start() override;

    // Keys the game reads itself, whatever the bindings: no action may take them.
    static engine::KeyCode TabletKey();        // raises and lowers the tablet
    static engine::KeyCode SkipTeachingKey();  // ends the teaching night
    // A fixed key pressed this frame; like the actions it does nothing under the pause menu.
    static bool FixedKeyDown(engine::KeyCode key);
    // What a fixed key does, for the settings to say why it cannot be chosen; empty for any other.
    static std::string FixedKeyUse(engine::KeyCode key);

protected:
    // The four walking actions drive the desktop move stick.
    void Rebound() override;
};
