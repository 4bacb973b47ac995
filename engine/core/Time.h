#pragma once

namespace engine {

// The frame clock. Scaled time stops at time scale 0 and runs at half speed at 0.5.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();  // scaled seconds since start
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values count as 0
    static long frameCount();

private:
    friend class Runtime;
    static void Advance(float dt);
    static void Reset();
};

}  // namespace engine
