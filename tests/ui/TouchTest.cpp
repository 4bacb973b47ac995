/*
 * Checks the on-screen sticks by pressing, dragging and lifting them and reading back the
 * directions they report. The fixture wires an AndroidInput to nodes of the game's TouchInput
 * layout, then steps the runtime so that its handlers are bound before a test touches a control.
 * The stick tests call the ButtonPressDetector handlers directly and read inputMove and
 * inputRotate at once, while the single-finger joystick is fed through engine Input and gets
 * frames to run before it is read. SetMode picks the old or the new layout and comes before the
 * touches.
 */
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"
#include "touch/AndroidInput.h"
#include "touch/AndroidInputOld.h"
#include "touch/ButtonPressDetector.h"

namespace {

// The sticks on the game's own touch layout.
class TouchSticks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Node* layout = WndManager::Instance()->canvas->FindChild("TouchInput");
        ASSERT_NE(layout, nullptr);
        layout->SetActive(true);
        engine::Node* n = engine::Node::Create("AndroidInput");
        in = n->AddComponent<AndroidInput>();
        // Paths are relative to the layout node. A failed assertion returns from this lambda
        // alone, so the remaining paths are still looked up and each missing node is reported by
        // its own path.
        auto ref = [&](engine::NodeRef& r, const char* path) {
            r.node = engine::Handle<engine::Node>(layout->Find(path));
            ASSERT_TRUE(r) << path;
        };
        ref(in->oldMode, "oldMode");
        ref(in->newMode, "newMode");
        ref(in->moveHandleOld, "oldMode/moveBase/moveHandleOld");
        ref(in->rotateHandleOld, "oldMode/rotateBase/rotateHandleOld");
        ref(in->moveHandleNew, "newMode/moveHandleNew");
        ref(in->rotateHandleNew, "newMode/rotateHandleNew");
        engine::Runtime::Step(0);  // Start binds the handlers
    }
    // A finger that goes down at `from`, drags to `to` and stays.
    static void Drag(const engine::NodeRef& control, engine::Vector2 from, engine::Vector2 to) {
        // The detector is called directly, so the drag needs no hit testing and no frame. No up
        // event follows, so the control stays held until Lift.
        auto* d = control->GetComponent<ButtonPressDetector>();
        engine::ui::PointerEventData e;
        e.position = from;
        d->OnPointerDown(e);
        e.position = to;
        d->OnDrag(e);
    }
    // The event keeps its default position: the tests expect zero input after a release, wherever
    // the finger had been.
    static void Lift(const engine::NodeRef& control) {
        engine::ui::PointerEventData e;
        control->GetComponent<ButtonPressDetector>()->OnPointerUp(e);
    }
    AndroidInput* in = nullptr;
};

// The axes are limited one by one, but the handle is limited by distance. Dragging 300 along both
// axes reads (1, 1), a vector longer than 1, while the handle is drawn exactly range away from
// rest, about 0.707 of range along each axis.
TEST_F(TouchSticks, TheOldStickReadsEachAxisAndItsHandleStaysWithinReach) {
    in->SetMode(false);
    const engine::Vector2 rest = in->startOldMovePont;
    Drag(in->moveHandleOld, rest, rest + engine::Vector2{300, 300});
    EXPECT_FLOAT_EQ(in->inputMove.x, 1);
    EXPECT_FLOAT_EQ(in->inputMove.y, 1);
    const engine::Vector2 handle =
        engine::ui::RectTransform::Of(in->moveHandleOld.get())->screenPosition();
    EXPECT_NEAR((handle - rest).magnitude(), AndroidInput::range, 0.01f);
    EXPECT_NEAR(handle.x - rest.x, handle.y - rest.y, 0.01f);  // on the diagonal
    Frames(1, 1.0f / 60);
    EXPECT_FLOAT_EQ(in->inputMove.x, 1);  // held: the keyboard's stick does not take over
    Lift(in->moveHandleOld);
    EXPECT_FLOAT_EQ(in->inputMove.magnitude(), 0);
    EXPECT_NEAR((engine::ui::RectTransform::Of(in->moveHandleOld.get())->screenPosition() - rest)
                    .magnitude(),
                0, 0.01f);
}

// With a reach of 110, a drag of 5 gives the look stick 5 / 110, 55 gives 0.5, and 200 or 300 is
// held at 1. A drag of 0 must read zero on both sticks, so a direction has to cope with a vector
// of no length.
TEST_F(TouchSticks, TheNewSticksFollowTheFingerFromWhereItLanded) {
    in->SetMode(true);
    struct Case {
        float dx;
        engine::Vector2 move, look;
    };
    // The move stick gives only a direction; the look stick grows up to its reach.
    const Case cases[] = {{5, {1, 0}, {5 / 110.0f, 0}},
                          {55, {1, 0}, {0.5f, 0}},
                          {200, {1, 0}, {1, 0}},
                          {300, {1, 0}, {1, 0}},
                          {0, {0, 0}, {0, 0}}};
    const engine::Vector2 at{400, 300};
    for (const Case& c : cases) {
        // Both sticks are held together, so neither drag may clear the other's value.
        Drag(in->moveHandleNew, at, at + engine::Vector2{c.dx, 0});
        Drag(in->rotateHandleNew, at, at + engine::Vector2{c.dx, 0});
        EXPECT_NEAR(in->inputMove.x, c.move.x, 1e-5f) << c.dx;
        EXPECT_NEAR(in->inputMove.y, c.move.y, 1e-5f) << c.dx;
        EXPECT_NEAR(in->inputRotate.x, c.look.x, 1e-5f) << c.dx;
        EXPECT_TRUE(in->moveHandleNew->GetChild(0)->activeSelf()) << "the stick's picture shows";
        Lift(in->moveHandleNew);
        Lift(in->rotateHandleNew);
        EXPECT_FLOAT_EQ(in->inputMove.magnitude(), 0);
        EXPECT_FLOAT_EQ(in->inputRotate.magnitude(), 0);
        EXPECT_FALSE(in->moveHandleNew->GetChild(0)->activeSelf());
    }
}

// GetDown and GetUp are edges that the next frame clears, while Get is the level that lasts from
// press to release. The press can be read straight after the handler returns, before any frame has
// run.
TEST_F(TouchSticks, APressReadsAsDownAndUpOnlyInItsOwnFrame) {
    auto* d = in->moveHandleNew->GetComponent<ButtonPressDetector>();
    Frames(1, 1.0f / 60);
    d->OnPointerDown({});
    EXPECT_TRUE(d->GetDown() && d->Get());
    Frames(1, 1.0f / 60);
    EXPECT_FALSE(d->GetDown());
    EXPECT_TRUE(d->Get());
    d->OnPointerUp({});
    EXPECT_TRUE(d->GetUp());
    Frames(1, 1.0f / 60);
    EXPECT_FALSE(d->GetUp() || d->Get());
}

// The old layout's move stick draws its handle with the single-finger joystick.
TEST_F(TouchSticks, TheSingleFingerJoystickFollowsTheFirstFingerThatLandsOnItsBase) {
    AndroidInput::ShowTouch(true);
    in->SetMode(false);
    Frames(1, 1.0f / 60);
    AndroidInputOld* stick = AndroidInputOld::Instance();
    ASSERT_NE(stick, nullptr);
    // The measurements below take this node as the circle and its first child as the handle, so
    // the test first makes sure it has the base.
    ASSERT_EQ(stick->node()->name(), "moveBase");
    auto* base = engine::ui::RectTransform::Of(stick->node());
    auto* handle = engine::ui::RectTransform::Of(stick->node()->GetChild(0));
    const engine::Vector2 centre = base->screenPosition();
    // Half the base's width serves as the circle's radius: a slide of this length reads 1, so
    // reach / 2 reads 0.5.
    const float reach = base->rect().width / 2;
    // The flip between screen pixels (y up) and window pixels (y down) goes both ways.
    auto window = [](engine::Vector2 screen) { return engine::ui::Canvas::WindowToScreen(screen); };
    struct Case {
        engine::Vector2 first;  // where the finger lands, from the base's centre
        engine::Vector2 then;   // where it slides to
        bool steers;
        engine::Vector2 direction;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {{0, 0}, {reach / 2, 0}, true, {0.5f, 0}},
        {{10, -10}, {300, 300}, true, {d, d}},  // held to the base's circle
        {{0, -reach / 2}, {0, 0}, true, {0, 0}},
        {{reach + 40, 0}, {reach + 40, 0}, false, {0, 0}},  // lands beside the base
    };
    // Direction is measured from the base's centre, not from the landing point: the second case
    // lands at (10, -10), ends at (300, 300) and still reads the exact diagonal. The third slides
    // onto the centre, so inMove stays true with a zero direction.
    for (const Case& c : cases) {
        engine::Input::TouchDown(1, window(centre + c.first));
        // The landing gets a frame of its own, so the stick sees where the finger came down before
        // it slides away.
        Frames(1, 1.0f / 60);
        engine::Input::TouchMove(1, window(centre + c.then));
        Frames(1, 1.0f / 60);
        EXPECT_EQ(stick->inMove, c.steers) << c.first.x;
        EXPECT_NEAR(stick->inputDirection.x, c.direction.x, 1e-4f) << c.first.x;
        EXPECT_NEAR(stick->inputDirection.y, c.direction.y, 1e-4f) << c.first.x;
        const engine::Vector2 drawn = handle->screenPosition() - centre;
        EXPECT_NEAR(drawn.x, c.direction.x * reach, 0.01f) << c.first.x;
        EXPECT_NEAR(drawn.y, c.direction.y * reach, 0.01f) << c.first.x;
        engine::Input::TouchUp(1, window(centre + c.then));
        Frames(2, 1.0f / 60);
        EXPECT_FALSE(stick->inMove);
        EXPECT_FLOAT_EQ(stick->inputDirection.magnitude(), 0);
        EXPECT_NEAR((handle->screenPosition() - centre).magnitude(), 0, 0.01f);
    }
    // A second finger never takes over from the first one, wherever it lands.
    engine::Input::TouchDown(1, window(centre + engine::Vector2{reach + 200, 0}));
    engine::Input::TouchDown(2, window(centre));
    Frames(1, 1.0f / 60);
    EXPECT_FALSE(stick->inMove);
    // Both fingers go up before the mouse part, so that neither is still held when the button
    // takes the finger's place.
    engine::Input::TouchUp(1, {});
    engine::Input::TouchUp(2, {});
    Frames(1, 1.0f / 60);
    // On the desktop the held mouse button is the finger; a drag on the base steers as well.
    engine::Input::PointerDown(window(centre + engine::Vector2{0, reach / 2}));
    Frames(1, 1.0f / 60);
    EXPECT_TRUE(stick->inMove);
    EXPECT_NEAR(stick->inputDirection.y, 0.5f, 1e-4f);
    engine::ui::PointerEventData e;
    // This position is in screen pixels, like centre, so it does not go through window(). One
    // radius to the left gives x = -1.
    e.position = centre + engine::Vector2{-reach, 0};
    stick->OnDrag(e);
    EXPECT_NEAR(stick->inputDirection.x, -1, 1e-4f);
    engine::Input::PointerUp(window(centre));
    Frames(2, 1.0f / 60);
    EXPECT_FALSE(stick->inMove);
    // ShowTouch is a static switch rather than a setting of this fixture's stick, so the test
    // turns it back off.
    AndroidInput::ShowTouch(false);
}

}  // namespace
