/*
 * Drives the static Input class the way a platform layer and game code would: setters such as
 * SetKey, PointerDown and TouchMove queue changes, BeginFrame publishes them, and the getters
 * answer for the published frame. A test therefore sets, calls BeginFrame and then reads; the key
 * name checks need no frame, and the last test lets Runtime::Step do the publishing. The state is
 * shared by the whole process, so the fixture resets it before and after each test, which keeps a
 * held key or an open touch from showing up in the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
namespace Key = engine::Key;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    Input::SetKey(Key::F, true);
    EXPECT_FALSE(Input::GetKey(Key::F)) << "setters must not leak into the running frame";
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::F));
    EXPECT_TRUE(Input::GetKeyDown(Key::F));
    EXPECT_FALSE(Input::GetKeyUp(Key::F));

    // A second press of a key that is already held must not count as a new down edge.
    Input::SetKey(Key::F, true);  // auto-repeat
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(Key::F));
    EXPECT_FALSE(Input::GetKeyDown(Key::F));

    Input::SetKey(Key::F, false);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::F));
    EXPECT_TRUE(Input::GetKeyUp(Key::F));
    // No event is queued for this frame, so BeginFrame itself has to clear the edge.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::F));
}

// Comparing only the held state of two frames would miss this tap, as the key is up in both. The
// edges have to be remembered apart from the final state.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesShowBoth) {
    Input::SetKey(Key::E, true);
    Input::SetKey(Key::E, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_FALSE(Input::GetKey(Key::E));
}

TEST_F(InputTest, InvalidCodesAreNeverActiveAndIgnoredBySetters) {
    // KeyCount is tested as a code because it is the first one past the valid range.
    for (int code : {0, -1, Input::KeyCount, 100000}) {
        Input::SetKey(code, true);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(code)) << code;
        EXPECT_FALSE(Input::GetKeyDown(code)) << code;
    }
    // Shows that no rejected code was clamped or wrapped onto a real key.
    EXPECT_EQ(Input::FirstHeldKey(), Key::None);
}

TEST_F(InputTest, FirstHeldKeyScansCodesInOrder) {
    Input::BeginFrame();
    EXPECT_EQ(Input::FirstHeldKey(), Key::None);
    // Shift is pressed first, yet W is expected below: the scan goes by code, not by time of
    // press.
    Input::SetKey(Key::LeftShift, true);
    Input::SetKey(Key::W, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::FirstHeldKey(), Key::W);
    Input::SetKey(Key::W, false);
    Input::BeginFrame();
    EXPECT_EQ(Input::FirstHeldKey(), Key::LeftShift);
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    struct Case {
        const char* name;
        engine::KeyCode code;
    };
    for (Case c : {Case{"W", Key::W}, Case{"F", Key::F}, Case{"Left Shift", Key::LeftShift},
                   Case{"Escape", Key::Escape}, Case{"Q", Key::Q}, Case{"K", Key::K}}) {
        EXPECT_EQ(Input::KeyFromName(c.name), c.code) << c.name;
        // Compares text only while KeyName returns a string class; for two char pointers EXPECT_EQ
        // would compare addresses.
        EXPECT_EQ(Input::KeyName(c.code), c.name);
    }
    // Lookup ignores case, while KeyName gives back the one canonical spelling.
    EXPECT_EQ(Input::KeyFromName("left shift"), Key::LeftShift);
    EXPECT_EQ(Input::KeyFromName("NoSuchKey"), Key::None);
    EXPECT_EQ(Input::KeyFromName(""), Key::None);
    EXPECT_EQ(Input::KeyName(0), "");
}

TEST_F(InputTest, PointerPositionDeltaAndButtons) {
    // PointerDown does two things at once: it reports a position and presses the left button.
    Input::PointerDown({100, 50});
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerPosition(), Vector2(100, 50));
    EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0))
        << "the first report is no jump from the origin";
    EXPECT_TRUE(Input::GetPointerButtonDown(Input::Left));
    EXPECT_TRUE(Input::GetPointerButton(Input::Left));
    EXPECT_FALSE(Input::GetPointerButton(Input::Right));

    // The delta is the difference between two published positions: (130 - 100, 40 - 50) = (30,
    // -10).
    Input::SetPointerPosition({130, 40});
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerDelta(), Vector2(30, -10));
    EXPECT_FALSE(Input::GetPointerButtonDown(Input::Left));

    Input::PointerUp({130, 40});
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerDelta(), Vector2(0, 0));
    EXPECT_TRUE(Input::GetPointerButtonUp(Input::Left));
    EXPECT_FALSE(Input::GetPointerButton(Input::Left));
    // Button numbers outside the range read as not pressed instead of failing.
    EXPECT_FALSE(Input::GetPointerButton(7));
    EXPECT_FALSE(Input::GetPointerButton(-1));
}

TEST_F(InputTest, SeveralTouchesWithPhases) {
    Input::TouchDown(1, {10, 10});
    Input::TouchDown(2, {500, 300});
    Input::BeginFrame();
    // ASSERT rather than EXPECT, since indexing Touches() after a wrong count could read past its
    // end.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].id, 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(Input::Touches()[1].position, Vector2(500, 300));

    Input::TouchMove(1, {20, 10});
    // A move for an id that never went down must not open a touch, so the count below stays 2.
    Input::TouchMove(99, {0, 0});  // unknown finger
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(20, 10));
    EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Stationary);

    // A lifted finger stays in the list for one frame as Ended, so that game code can see it go.
    // The next BeginFrame drops it and finger 2 moves up to index 0.
    Input::TouchUp(1, {25, 10});
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].id, 2);
}

// A finger id alone does not identify a touch: the finished tap and the new touch both carry id 5
// in the same frame and need separate entries. The tap skips Began, because only its latest phase
// is published.
TEST_F(InputTest, TapWithinOneFrameIsSeenOnceAsEnded) {
    Input::TouchDown(5, {1, 2});
    Input::TouchUp(5, {1, 2});
    Input::TouchDown(5, {3, 4});  // same finger id again before the frame
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::Touches()[1].phase, TouchPhase::Began);
    EXPECT_EQ(Input::Touches()[1].position, Vector2(3, 4));
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Stationary);
}

TEST_F(InputTest, SticksHoldClampedValuesUntilChanged) {
    // Each axis is clamped to -1..1 by itself, so -3 becomes -1 while 0.5 is kept. NaN becomes 0;
    // it needs its own case, as comparisons with NaN are false.
    Input::SetStick(Input::Stick::Move, {0.5f, -3.0f});
    Input::SetStick(Input::Stick::Look, {std::nanf(""), 2.0f});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0.5f, -1.0f));
    EXPECT_EQ(Input::GetStick(Input::Stick::Look), Vector2(0.0f, 1.0f));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0.5f, -1.0f));
    Input::SetStick(Input::Stick::Move, {0, 0});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0, 0));
    EXPECT_EQ(Input::GetStick(Input::Stick::Look), Vector2(0.0f, 1.0f));
}

TEST_F(InputTest, DesktopKeysAndPointerDriveTheSticks) {
    // With 20 as the second argument, a pointer move of 20 in one frame is full Look deflection.
    Input::SetDesktopSticks(true, 20);
    Input::SetStick(Input::Stick::Move, {0.3f, 0.3f});
    // Gives the pointer a known start, since a first report yields no delta.
    Input::SetPointerPosition({0, 0});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0.3f, 0.3f))
        << "no key held: the set stick shows";
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::A, true);
    // Look is (10 / 20, 5 / 20) = (0.5, 0.25); y changes sign because screen y grows downwards.
    // Move stays (-1, 1) and is not shortened to unit length.
    Input::SetPointerPosition({10, -5});  // right and up on screen
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(-1, 1));
    EXPECT_EQ(Input::GetStick(Input::Stick::Look), Vector2(0.5f, 0.25f));
    Input::SetKey(Key::D, true);  // A and D cancel
    // A move of 90 gives 90 / 20 = 4.5, clamped to 1.
    Input::SetPointerPosition({100, -5});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0, 1));
    EXPECT_EQ(Input::GetStick(Input::Stick::Look), Vector2(1, 0));
    // Pointer Look follows movement, so it falls back to 0 without any event, unlike a value from
    // SetStick.
    Input::BeginFrame();  // pointer at rest
    EXPECT_EQ(Input::GetStick(Input::Stick::Look), Vector2(0, 0));
    // W, A and D are still held here; the old 0.3 returns because the keys only covered the set
    // stick and never overwrote it.
    Input::SetDesktopSticks(false);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetStick(Input::Stick::Move), Vector2(0.3f, 0.3f));
}

TEST_F(InputTest, FrameLoopPublishesInputFirstAndKeepsItWhilePaused) {
    engine::Runtime::Get().Reset();
    // Input must advance with frames, not with game time, or a pause menu could not be operated.
    engine::Time::SetTimeScale(0);
    Input::SetKey(Key::Q, true);
    engine::Runtime::Step(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Q));
    engine::Runtime::Step(0.016f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Q));
    EXPECT_TRUE(Input::GetKey(Key::Q));
    // The fixture resets only Input, so the global time scale is put back here. The checks above
    // use EXPECT, which carries on after a failure, so this line is still reached.
    engine::Time::SetTimeScale(1);
}
