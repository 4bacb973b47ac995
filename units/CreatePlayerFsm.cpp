/*
 * Builds the player's state machine from four states that are all given the same player.
 */
#include "units/CreatePlayerFsm.h"

#include <vector>

#include "units/Player_State_Hiding.h"
#include "units/Player_State_Jump.h"
#include "units/Player_State_Normal.h"
#include "units/Player_State_Show.h"

std::unique_ptr<FsmSystem<UnitState>> CreatePlayerFsm(PlayerController* player) {
    std::vector<std::unique_ptr<IState<UnitState>>> states;
    states.push_back(std::make_unique<Player_State_Normal>(player));
    states.push_back(std::make_unique<Player_State_Hiding>(player));
    states.push_back(std::make_unique<Player_State_Jump>(player));
    states.push_back(std::make_unique<Player_State_Show>(player));
    // The states are held by unique_ptr, so the list can only be moved; the machine takes it over.
    return std::make_unique<FsmSystem<UnitState>>(std::move(states));
}
