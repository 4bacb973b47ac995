#pragma once
#include <memory>

#include "framework/FsmSystem.h"
#include "framework/UnitState.h"

class PlayerController;

// The player's machine: normal, hiding, being killed and on display, starting in normal play.
// It lives with the units because the framework's machine knows no unit.
std::unique_ptr<FsmSystem<UnitState>> CreatePlayerFsm(PlayerController* player);
