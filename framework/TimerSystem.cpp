/*
 * Keeps the list of timers and walks it on each update, ticking the active ones and dropping those
 * stopped or whose owner is gone. Callbacks may add or remove timers during the walk, so walking_
 * postpones removals and marks newcomers fresh until it ends.
 */
#include "framework/TimerSystem.h"

void TimerSystem::Update() {
    Advance();
    walking_ = true;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(list.size())) continue;  // callbacks may shrink the list
        LoginTimerPtr t = list[i];  // keeps the timer alive through its own callbacks
        // The walk runs backwards, so appended timers are normally behind it; after a callback
        // clears the list, new ones can land on indices still ahead.
        if (t->fresh) continue;
        if (t->isAction && !t->OwnerGone())
            t->TickTimer(tick);
        else
            list.erase(list.begin() + i);
    }
    walking_ = false;
    for (auto& t : list) t->fresh = false;
}

LoginTimerPtr TimerSystem::CreateTimer(std::function<void()> cb, std::function<void(int)> countcb,
                                       float waitTime, int counter, std::function<void()> endcb,
                                       const engine::Object* owner) {
    if (counter == 0) return nullptr;
    auto t = std::make_shared<LoginTimer>();
    t->timeMax = t->timeNow = waitTime;
    t->count = counter;
    t->cb = std::move(cb);
    t->countcb = std::move(countcb);
    t->endcb = std::move(endcb);
    if (owner) t->ownerLife = owner->lifeToken();
    t->fresh = walking_;
    list.push_back(t);
    return t;
}

void TimerSystem::RemoveTimer(const LoginTimerPtr& lt) {
    if (!lt) return;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[i] != lt) continue;
        lt->isAction = false;
        // During a walk the entry stays so the walk's indices hold; the walk drops it.
        if (!walking_) list.erase(list.begin() + i);
        return;
    }
}

void TimerSystem::ClearTimer() {
    // Callers may still hold these handles, so they must read as stopped.
    for (auto& t : list) t->isAction = false;
    list.clear();
}
