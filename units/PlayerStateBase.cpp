/*
 * Counts a state as active only while its player is in it.
 */
#include "units/PlayerStateBase.h"

#include "units/PlayerController.h"

bool PlayerStateBase::IsAction() { return unit && unit->State() == _id; }
