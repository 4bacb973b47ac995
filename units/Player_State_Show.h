#pragma once
#include "units/PlayerStateBase.h"

// The player is on display: whoever put him here plays the scene and picks the next state.
class Player_State_Show : public PlayerStateBase {
public:
    explicit Player_State_Show(PlayerController* player)
        : PlayerStateBase(player, UnitState::Show) {}
};
