/*
 * Runs ordinary movement: In reads the keys and Movefore each frame, switches between standing,
 * stepping and running, spends or restores stamina and moves the body. LoginFrame turns the
 * current gait into noise waves. Steps and running share audio source 0, so each switch of gait
 * also replaces its loop.
 */
#include "units/Player_State_Normal.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "framework/InputManager.h"
#include "framework/Seam.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "units/PlayerController.h"
#include "units/PlayerHud.h"
#include "units/RescueRecord.h"

namespace {
constexpr const char* kRunAudio = "Run_03";
}  // namespace

bool Player_State_Normal::SilentCrawl() const {
    return unit->InCrawl() && RescueRecord::Rescued("Pellard");
}

void Player_State_Normal::PlayPose(const char* crawl, const char* stand, const char* arms) {
    const bool crawling = unit->InCrawl();
    unit->PlayAnim(crawling ? crawl : stand, 2);
    if (!BattleManager::ViewPad) unit->PlayAnim(crawling ? crawl : arms, 1);
}

// The step sound is chosen here, and later stops use the same stored name to find the loop.
void Player_State_Normal::Enter(UnitState) {
    unit->SetMoveTarget(unit->Pos());
    PlayPose("Grand_Crawl", "Grand", "Empty");
    moveAudio = unit->InCrawl() ? "FootStep_02" : "FootStep_01";
    run = step = false;
    time = 0;
}

void Player_State_Normal::In() {
    if (InputManager::GetDown(InputState::Flashlight) && !BattleManager::ViewPad) {
        if (BattleManager::BlackOut())
            PlayerController::PlaySound("Denied");
        else
            unit->SetFlashlight(!unit->flashlightState);
    }
    PlayerHud* hud = Seam<PlayerHud>::Get();
    // On the desktop the Shift key runs while held, as the touch toggle does while on.
    const bool shift =
        !unit->InCrawl() && ((hud && hud->InShift()) || InputManager::Get(InputState::Shift));
    const bool moving = unit->Movefore.magnitude() > 0;
    if (moving) {
        PlayPose("Crawl", "Move", "Empty");
        // Starting a run takes at least 1 stamina, while a run under way lasts until 0; the gap
        // keeps the gait from flickering when nearly exhausted.
        if (shift && !run && unit->Stamina() >= 1)
            StartRun();
        else if (!step)
            StartStep();
    } else if (step) {
        EndStep();
    }
    unit->SetMoveTarget(unit->Pos());
    if (!shift || (run && unit->Stamina() <= 0)) EndRun();

    const float dt = engine::Time::deltaTime();
    const float now = engine::Time::time();
    if (run && moving) {
        // A full 10 lasts about 6.7 seconds at 1.5 per second, or about 8.9 with the perk's 1.125.
        // Recovery waits until 3 seconds after the last running frame.
        unit->SetStamina(unit->Stamina() -
                         dt * (RescueRecord::Rescued("Osmeth") ? 1.5f * 0.75f : 1.5f));
        lastRunTime = now;
    } else if (now - lastRunTime > 3) {
        unit->SetStamina(unit->Stamina() + dt * 0.6f);
    }
    unit->MoveTo(unit->Movefore * (run ? 2.5f : 1.0f), dt);
}

void Player_State_Normal::LoginFrame() {
    time += 0.1f;
    if (time <= 2) return;
    // Subtracting keeps the remainder, so the waves hold their average pace of one per 2 counted
    // seconds.
    time -= 2;
    AudioManaqer::WaveInfo wave;
    wave.point = unit->Pos();
    wave.time = 2;
    if (run) {
        wave.range = 16;
    } else if (step && !SilentCrawl()) {
        // Crawling without the perk is heard as far as running, 16 against 3 for a walk.
        wave.range = unit->InCrawl() ? 16 : 3;
        wave.origin = unit;
    } else {
        return;
    }
    AudioManaqer::StartWave(wave);
}

void Player_State_Normal::Exit(UnitState) {
    engine::AudioSource* src = unit->audio[0].Get();
    // Either loop may be on the source, so both are stopped. Switching the light off also gives
    // back its usage.
    AudioManaqer::Stop(src, moveAudio);
    AudioManaqer::Stop(src, kRunAudio);
    unit->SetFlashlight(false);
}

void Player_State_Normal::StartRun() {
    run = true;
    if (unit->anim) unit->anim->SetFloat("Speed", 2);
    unit->PlayOn(0, kRunAudio, true, 1, 0.8f);
}

void Player_State_Normal::EndRun() {
    // Clearing the toggle means a player who ran out of breath must press it again.
    if (PlayerHud* hud = Seam<PlayerHud>::Get()) hud->SetShift(false);
    AudioManaqer::Stop(unit->audio[0].Get(), kRunAudio);
    run = false;
    if (unit->anim) unit->anim->SetFloat("Speed", 1);
    // The run loop took the place of the steps on the shared source, so they are started again if
    // the player was stepping.
    if (step) StartStep();
}

void Player_State_Normal::StartStep() {
    run = false;
    step = true;
    if (SilentCrawl())
        AudioManaqer::Stop(unit->audio[0].Get(), moveAudio);
    else
        unit->PlayOn(0, moveAudio, true, 0.5f, 1);
}

void Player_State_Normal::EndStep() {
    AudioManaqer::Stop(unit->audio[0].Get(), moveAudio);
    step = false;
    PlayPose("Grand_Crawl", "Grand", "Empty");
}
