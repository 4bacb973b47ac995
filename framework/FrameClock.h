#pragma once
#include "engine/core/Time.h"

// Game-clock seconds between two passes of a frame service, on the scaled clock.
struct FrameClock {
    float tick = engine::Time::deltaTime();
    float lastTime = engine::Time::time();

    void Advance() {
        const float now = engine::Time::time();
        tick = now - lastTime;
        lastTime = now;
    }
};
