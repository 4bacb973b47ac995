#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"
#include "touch/AndroidInput.h"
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
        auto* d = control->GetComponent<ButtonPressDetector>();
        engine::ui::PointerEventData e;
        e.position = from;
        d->OnPointerDown(e);
        e.position = to;
        d->OnDrag(e);
    }
    static void Lift(const engine::NodeRef& control) {
        engine::ui::PointerEventData e;
        control->GetComponent<ButtonPressDetector>()->OnPointerUp(e);
    }
    AndroidInput* in = nullptr;
};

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

}  // namespace
