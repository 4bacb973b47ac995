/*
 * Hand-made SDL events go through EventPump::Translate and come out as keys, pointer and touches
 * in the shared Input state. Each check of Input follows the same order: send the event, call
 * Input::BeginFrame to start the frame that shows it, then query. The pointer state passed along
 * with each event carries the capture flag and the window size, which decide how motion and finger
 * positions are read.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"

using namespace engine;

namespace {

class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Returns Translate's own result, which is false for a quit event and tells the loop to stop.
    // The same ptr is used for every event of a test, so changes to it last from one Send to the
    // next.
    bool Send(SDL_Event e) { return EventPump::Translate(e, ptr); }
    EventPump::PointerState ptr;
};

TEST_F(EventPumpTest, KeysArriveByScancodeAndQuitStopsTheLoop) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    EXPECT_TRUE(Send(e));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Input::KeyFromName("W")));
    e.type = SDL_KEYUP;
    Send(e);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(Input::KeyFromName("W")));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Send(quit));
}

TEST_F(EventPumpTest, CapturedMouseMovesByDeltasAndFreeMouseByPosition) {
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 100;
    m.motion.y = 50;
    m.motion.xrel = 7;
    m.motion.yrel = -3;
    Send(m);
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerPosition().x, 100);
    ptr.captured = true;
    Send(m);  // relative mode: the reported position is meaningless, the deltas are not
    Input::BeginFrame();
    // The same event now adds its deltas to the last position: 100 + 7 = 107 across and 50 - 3 =
    // 47 down.
    EXPECT_EQ(Input::PointerPosition().x, 107);
    EXPECT_EQ(Input::PointerPosition().y, 47);
    EXPECT_EQ(Input::PointerDelta().x, 7);

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    Send(click);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerButtonDown(Input::Right));
}

TEST_F(EventPumpTest, FingersBecomeTouchesInWindowPixelsAndTheirMouseEchoIsDropped) {
    ptr.windowW = 200;
    ptr.windowH = 100;
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Send(f);
    SDL_Event echo{};
    echo.type = SDL_MOUSEBUTTONDOWN;
    // SDL gives this id to mouse events it makes up from touches. If they were let through, one
    // finger would count as both a touch and a left click.
    echo.button.which = SDL_TOUCH_MOUSEID;
    echo.button.button = SDL_BUTTON_LEFT;
    Send(echo);
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // Finger coordinates are fractions of the window: 0.5 of 200 is 100, and 0.25 of 100 is 25.
    EXPECT_EQ(Input::Touches()[0].position.x, 100);
    EXPECT_EQ(Input::Touches()[0].position.y, 25);
    EXPECT_FALSE(Input::GetPointerButton(Input::Left));
}

}  // namespace
