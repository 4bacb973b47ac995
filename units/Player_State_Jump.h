#pragma once
#include "units/PlayerStateBase.h"

// Being killed: the death pose that matches how.
class Player_State_Jump : public PlayerStateBase {
public:
    explicit Player_State_Jump(PlayerController* player)
        : PlayerStateBase(player, UnitState::JUMP) {}
    void Enter(UnitState oldId) override;
};
