#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"

// One delayed or repeated callback of the timer service.
class LoginTimer {
public:
    float timeMax = 0;
    float timeNow = 0;
    std::function<void()> cb;
    std::function<void(int)> countcb;
    std::function<void()> endcb;
    bool isAction = true;
    int counter = 0;
    int count = 1;
    // When set, the timer dies with this object instead of calling into it.
    std::shared_ptr<bool> ownerLife;
    // Created during the current walk: first ticked on the next frame.
    bool fresh = false;

    void TickTimer(float tick);
    bool OwnerGone() const { return ownerLife && !*ownerLife; }
};

using LoginTimerPtr = std::shared_ptr<LoginTimer>;
