#pragma once
#include "engine/math/Vector2.h"
#include "framework/Singleton.h"

// The two sticks the player reads every frame. Whatever drives engine::Input's sticks (on-screen
// touch sticks, W/A/S/D and the mouse on the desktop, a headless script) lands here.
class AndroidInput : public Singleton<AndroidInput> {
public:
    static constexpr float range = 110;

    engine::Vector2 inputMove;    // x sideways, y forward
    engine::Vector2 inputRotate;  // x horizontal, y vertical

    // Ahead of every unit, so the player moves on this frame's sticks.
    AndroidInput() { SetExecutionOrder(-500); }

    void Update() override;
};
