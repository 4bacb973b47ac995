#pragma once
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

protected:
    // The four walking actions drive the desktop move stick.
    void Rebound() override;
};
