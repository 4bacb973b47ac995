/*
 * Keeps one shared clock that Advance moves on by a frame and the getters read.
 */
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Clock {
    float delta = 0, unscaledDelta = 0;
    // Summed as doubles so small steps are not lost in a long run; the getters narrow to float.
    double time = 0, unscaledTime = 0;
    float scale = 1;
    long frame = 0;
};
Clock& C() {
    static Clock c;
    return c;
}
}  // namespace

float Time::deltaTime() { return C().delta; }
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
float Time::time() { return static_cast<float>(C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::timeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return C().frame; }

void Time::Advance(float dt) {
    auto& c = C();
    c.unscaledDelta = dt;
    // With dt 0.02 and scale 0.5, delta is 0.01.
    c.delta = dt * c.scale;
    c.time += c.delta;
    c.unscaledTime += dt;
    ++c.frame;
}

// Also puts the time scale back to 1.
void Time::Reset() { C() = Clock{}; }

}  // namespace engine
