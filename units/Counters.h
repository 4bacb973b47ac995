#pragma once
#include <functional>

// One named countdown of a student state, driven by the state's tick. Setting it to 0 or more
// arms it (and runs inSet); passing below zero runs inZero once. A negative start leaves it idle
// until a state sets it.
class Counters {
public:
    float startTime = 0;
    std::function<void()> inZero;
    std::function<void()> inSet;
    float nowTime = 0;
    bool canTrigger = true;

    float Time() const { return nowTime; }
    void SetTime(float value);
    // Back to the start value, as every Enter does.
    void Restart();
};
