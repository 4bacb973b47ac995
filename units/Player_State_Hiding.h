#pragma once
#include "units/PlayerStateBase.h"

// Hidden in furniture: the heart pounds and breath comes back.
class Player_State_Hiding : public PlayerStateBase {
public:
    explicit Player_State_Hiding(PlayerController* player)
        : PlayerStateBase(player, UnitState::Hiding) {}
    void Enter(UnitState oldId) override;
    void LoginFrame() override;
    void Exit(UnitState newId) override;
};
