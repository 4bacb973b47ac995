/*
 * Paces frames against next_, the scheduled start of the next frame; a negative value means no
 * schedule yet.
 */
#include "engine/platform/FrameLimiter.h"

#include <cstdlib>

namespace engine {

void FrameLimiter::SetTargetFrameRate(int fps) {
    const int choices[4] = {30, 60, 90, 120};
    int best = choices[0];
    // The strict comparison keeps the lower rate on a tie: 45 gives 30.
    for (int c : choices)
        if (std::abs(c - fps) < std::abs(best - fps)) best = c;
    fps_ = best;
    next_ = -1;
}

double FrameLimiter::WaitBeforeFrame(double now) {
    const double period = 1.0 / fps_;
    if (next_ < 0 || now >= next_ + period) {
        next_ = now + period;
        return 0;
    }
    double wait = next_ > now ? next_ - now : 0;
    next_ += period;
    return wait;
}

}  // namespace engine
