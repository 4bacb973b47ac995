#include "framework/LoginTimer.h"

void LoginTimer::TickTimer(float tick) {
    if (timeNow <= 0) return;  // a wait of 0 or less never fires
    timeNow -= tick;
    if (timeNow > 0) return;
    ++counter;
    if (cb) cb();
    if (countcb) countcb(counter);
    if (counter < count) {
        timeNow = timeMax;  // the overshoot is dropped: at most one firing per frame
    } else {
        if (endcb) endcb();
        isAction = false;
    }
}
