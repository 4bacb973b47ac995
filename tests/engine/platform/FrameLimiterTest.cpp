#include <gtest/gtest.h>

#include "engine/platform/FrameLimiter.h"

using namespace engine;

TEST(FrameLimiter, SnapsToTheOfferedRates) {
    const std::pair<int, int> cases[] = {{30, 30}, {60, 60}, {90, 90},   {120, 120},
                                         {0, 30},  {75, 60}, {500, 120}, {-5, 30}};
    FrameLimiter f;
    for (auto [asked, got] : cases) {
        f.SetTargetFrameRate(asked);
        EXPECT_EQ(f.TargetFrameRate(), got) << asked;
    }
}

TEST(FrameLimiter, WaitsOutTheRestOfEachPeriodAndForgivesALateFrame) {
    FrameLimiter f;
    f.SetTargetFrameRate(30);
    const double p = 1.0 / 30;
    EXPECT_DOUBLE_EQ(f.WaitBeforeFrame(10.0), 0);                     // first frame starts at once
    EXPECT_NEAR(f.WaitBeforeFrame(10.0 + p * 0.25), p * 0.75, 1e-9);  // a quick frame waits
    EXPECT_NEAR(f.WaitBeforeFrame(10.0 + p * 2), 0, 1e-9);            // right on time
    EXPECT_DOUBLE_EQ(f.WaitBeforeFrame(20.0), 0);  // very late: no burst to catch up
    EXPECT_NEAR(f.WaitBeforeFrame(20.0), p, 1e-9);
}
