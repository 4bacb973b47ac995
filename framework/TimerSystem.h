#pragma once
#include <vector>

#include "framework/LoginTimer.h"

// Delayed and repeated callbacks on the game clock, ticked once per frame by the game root.
class TimerSystem {
public:
    float tick = 0;
    float lastTime = 0;
    std::vector<LoginTimerPtr> list;

    TimerSystem();
    void Update();
    // Null when counter is 0.
    LoginTimerPtr CreateTimer(std::function<void()> cb, std::function<void(int)> countcb, float waitTime,
                              int counter, std::function<void()> endcb, const engine::Object* owner);
    void RemoveTimer(const LoginTimerPtr& lt);
    void ClearTimer();

private:
    bool walking_ = false;
};
