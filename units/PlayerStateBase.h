#pragma once
#include "framework/UnitState.h"
#include "framework/Unit_State_Base.h"

class PlayerController;

// A state of the player's machine. The player never leaves a state by itself: every change
// comes from outside (wardrobes, pipes, items, the jump kill).
class PlayerStateBase : public Unit_State_Base<UnitState> {
public:
    PlayerStateBase(PlayerController* player, UnitState id)
        : Unit_State_Base<UnitState>(id), unit(player) {}

    void Enter(UnitState) override {}
    void In() override {}
    void LoginFrame() override {}
    void Exit(UnitState) override {}
    void Switch() override {}
    bool CanSwitch() override { return true; }
    void UnInit() override {}

protected:
    bool IsAction() override;
    PlayerController* unit;
};
