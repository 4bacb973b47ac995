#pragma once
// Frame cap: how long to wait so frames start no faster than the target rate.
namespace engine {

class FrameLimiter {
public:
    // The menu offers 30, 60, 90 and 120; anything else snaps to the nearest of them.
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return fps_; }
    // Seconds to sleep before starting the frame at `now` (seconds on a steady clock). A frame that
    // ran late resets the schedule instead of rushing the next frames to catch up.
    double WaitBeforeFrame(double now);

private:
    int fps_ = 60;
    double next_ = -1;
};

}  // namespace engine
