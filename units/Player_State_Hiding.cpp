#include "units/Player_State_Hiding.h"

#include "map/AudioManaqer.h"
#include "units/PlayerController.h"

void Player_State_Hiding::Enter(UnitState) {
    AudioPlayInfo info;
    info.path = "Heartbeat";
    info.loop = true;
    info.volume = 0.2f;
    AudioManaqer::PlaySound(info);
}

void Player_State_Hiding::LoginFrame() { unit->SetStamina(unit->Stamina() + 0.15f); }

void Player_State_Hiding::Exit(UnitState) { AudioManaqer::Stop("Heartbeat"); }
