#pragma once
#include <vector>

#include "framework/FrameClock.h"
#include "framework/LoginTimer.h"

// Delayed and repeated callbacks on the game clock, ticked once per frame by the game root.
class TimerSystem : public FrameClock {
public:
    std::vector<LoginTimerPtr> list;

    void Update();
    // Null when counter is 0.
    LoginTimerPtr CreateTimer(std::function<void()> cb, std::function<void(int)> countcb,
                              float waitTime, int counter, std::function<void()> endcb,
                              const engine::Object* owner);
    void RemoveTimer(const LoginTimerPtr& lt);
    void ClearTimer();

private:
    bool walking_ = false;
};
