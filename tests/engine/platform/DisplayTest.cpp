// The real window under X (Xvfb in CI). Skipped where no display can be opened.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Display.h"

using namespace engine;

TEST(Display, OpensWindowedResizesAndTogglesFullScreen) {
    Display d;
    std::string error;
    DisplayOptions o;
    o.width = 320;
    o.height = 200;
    if (!d.Open(o, error)) GTEST_SKIP() << error;
    EXPECT_EQ(Display::Current(), &d);
    EXPECT_FALSE(d.IsFullScreen());
    EXPECT_EQ(d.Width(), 320);
    EXPECT_EQ(d.Height(), 200);
    int dw = 0, dh = 0;
    // The desktop size is kept because the full-screen width is compared with it further down.
    ASSERT_TRUE(d.DesktopResolution(dw, dh));
    EXPECT_GT(dw, 0);

    d.SetResolution(640, 360, false);
    d.PumpEvents();
    EXPECT_EQ(d.Width(), 640);
    EXPECT_EQ(d.Height(), 360);

    d.SetFullScreen(true);
    d.PumpEvents();
    EXPECT_TRUE(d.IsFullScreen());
    d.SetResolution(640, 360, false);  // leaving full screen restores the window size
    d.PumpEvents();
    EXPECT_FALSE(d.IsFullScreen());
    EXPECT_EQ(d.Width(), 640);

    // Alt+Enter toggles, in the frame its Enter goes down.
    const auto press = [&](bool alt) {
        // Both keys are set before one BeginFrame, so FollowShortcuts meets the Enter press with
        // Alt already in the state under test.
        Input::SetKey(Key::LeftAlt, alt);
        Input::SetKey(Key::Return, true);
        Input::BeginFrame();
        d.FollowShortcuts();
        // The release gets a frame of its own. It lets the next press count as a new one, and
        // FollowShortcuts runs on it too, so a toggle on release would undo the first and fail the
        // checks.
        Input::SetKey(Key::Return, false);
        Input::SetKey(Key::LeftAlt, false);
        Input::BeginFrame();
        d.FollowShortcuts();
        d.PumpEvents();
    };
    press(true);
    EXPECT_TRUE(d.IsFullScreen());
    EXPECT_EQ(d.Width(), dw);
    // Enter without Alt must leave the mode alone.
    press(false);
    EXPECT_TRUE(d.IsFullScreen());
    press(true);
    EXPECT_FALSE(d.IsFullScreen());
    // Back to the 640 set before going full screen, not the desktop width.
    EXPECT_EQ(d.Width(), 640);
    // Input is shared by the whole process, so held keys must not reach later tests.
    Input::Reset();

    d.SetTargetFrameRate(90);
    EXPECT_EQ(d.TargetFrameRate(), 90);
    d.Close();
    EXPECT_EQ(Display::Current(), nullptr);
    EXPECT_FALSE(d.IsOpen());
}
