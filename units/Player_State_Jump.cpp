/*
 * Plays the death animation for deathMode, which must be set before the state is entered, since
 * Enter alone reads it. The body layer is set to standing first in every mode.
 */
#include "units/Player_State_Jump.h"

#include "engine/core/Log.h"
#include "units/PlayerController.h"

void Player_State_Jump::Enter(UnitState) {
    engine::Log::Warning(std::string("死因") + PlayerController::DeathModeName(unit->deathMode));
    unit->PlayAnim("Grand", 2);
    switch (unit->deathMode) {
        case DeathMode::Jump:
            unit->PlayAnim("Jump", 0);
            engine::Log::Warning("播放Jump");
            break;
        case DeathMode::Assassin: unit->PlayAnim("Assassin", 0); break;
        case DeathMode::Crazy: unit->PlayAnim("Crazy", 0); break;
        case DeathMode::None: break;
    }
}
