/*
 * Loops a heartbeat while the player hides and gives back 0.15 stamina per tick; Exit stops the
 * loop that Enter began.
 */
#include "units/Player_State_Hiding.h"

#include "map/AudioManaqer.h"
#include "units/PlayerController.h"

void Player_State_Hiding::Enter(UnitState) { PlayerController::PlaySound("Heartbeat", 0.2f, true); }

void Player_State_Hiding::LoginFrame() { unit->SetStamina(unit->Stamina() + 0.15f); }

void Player_State_Hiding::Exit(UnitState) { AudioManaqer::Stop("Heartbeat"); }
