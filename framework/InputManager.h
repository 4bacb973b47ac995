#pragma once
#include "framework/GameRoot.h"
#include "framework/InputManagerBase.h"
#include "framework/InputState.h"

// The game's key bindings: actions live in the game root's current window state. Its authored
// bindings are the template "GameData/InputManager".
class InputManager : public InputManagerBase<InputState, GameRoot::WindowState> {
public:
    GameRoot::WindowState NowWindowState() const override;
};
