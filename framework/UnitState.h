#pragma once
#include "framework/EnumText.h"

// State identifiers of every unit state machine.
enum class UnitState {
    GRAND = 0,
    PATROL = 1,
    Move = 2,
    ATTACK = 3,
    Flee = 4,
    Chase = 5,
    DEADLINE = 6,
    KILL = 7,
    JUMP = 8,
    Hiding = 9,
    Show = 10,
};

template <>
const EnumTable EnumText<UnitState>::table;
