#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "engine/ui/Affine2D.h"

using namespace engine;
using namespace engine::ui;

namespace {
void ExpectNear(Vector2 a, Vector2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

using RectTransformTest = UIFixture;

TEST_F(RectTransformTest, AnchoredWidgetsFollowTheWindowAtTwoSizes) {
    // Pinned to the top-right corner, 200 x 100, 20 units in from both edges.
    RectTransform* corner =
        UIFactory::Rect(canvasNode, "corner", {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    corner->pivot = {1, 1};
    // Stretched across the bottom with 10 units of margin.
    RectTransform* bar = UIFactory::Rect(canvasNode, "bar", {0, 0}, {1, 0}, {0, 40}, {-20, 80});
    // Centred child of the bar.
    RectTransform* knob =
        UIFactory::Rect(bar->node(), "knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});

    struct Case {
        Vector2 screen;
        float scale;
    };
    for (const Case c : {Case{{1920, 1080}, 1.0f}, Case{{960, 540}, 0.5f}}) {
        Canvas::SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
        const float s = c.scale;
        ExpectNear(corner->screenPosition(), {c.screen.x - 20 * s, c.screen.y - 20 * s});
        EXPECT_FLOAT_EQ(corner->width(), 200);
        EXPECT_FLOAT_EQ(bar->width(), 1900);  // canvas units never change with the window
        ExpectNear(bar->screenPosition(), {c.screen.x / 2, 40 * s});
        ExpectNear(knob->screenPosition(), bar->screenPosition());
        EXPECT_TRUE(corner->ContainsScreenPoint({c.screen.x - 30 * s, c.screen.y - 30 * s}));
        EXPECT_FALSE(corner->ContainsScreenPoint({c.screen.x - 230 * s, c.screen.y - 30 * s}));
    }
    // A window of another shape blends width and height scaling.
    Canvas::SetScreenSize({2560, 1080});
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2560.0f / 1920.0f), 1e-4);
}

TEST_F(RectTransformTest, PivotRotationScaleAndScreenRoundTrips) {
    RectTransform* panel =
        UIFactory::Rect(canvasNode, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    RectTransform* arrow =
        UIFactory::Rect(panel->node(), "arrow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20});
    arrow->pivot = {0, 0.5f};  // turns about its tail
    arrow->SetLocalRotationZ(90);
    arrow->SetLocalScale({2, 1});
    EXPECT_NEAR(arrow->localRotationZ(), 90, 1e-3);
    // The tail stays put; the tip now points up, 200 units long.
    ExpectNear(arrow->screenPosition(), {1060, 540});
    ExpectNear(arrow->LocalToScreen().Apply({100, 0}), {1060, 740});
    EXPECT_TRUE(arrow->ContainsScreenPoint({1060, 700}));
    EXPECT_FALSE(arrow->ContainsScreenPoint({1160, 545}));

    Vector2 local;
    ASSERT_TRUE(arrow->ScreenToLocal({1060, 640}, local));
    ExpectNear(local, {50, 0});

    arrow->SetScreenPosition({300, 300});
    ExpectNear(arrow->screenPosition(), {300, 300});
    ExpectNear(arrow->anchoredPosition, {300 - 1060, 300 - 540});

    // Size set through the anchors' span keeps the anchors.
    RectTransform* fill = UIFactory::Rect(panel->node(), "fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    fill->SetSize({300, 100});
    EXPECT_FLOAT_EQ(fill->width(), 300);
    EXPECT_FLOAT_EQ(fill->height(), 100);

    // A zero scale cannot be inverted: no point maps into it.
    arrow->SetLocalScale({0, 0});
    EXPECT_FALSE(arrow->ScreenToLocal({300, 300}, local));
    EXPECT_FALSE(arrow->ContainsScreenPoint({300, 300}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPositionWhenAsked) {
    RectTransform* a = UIFactory::Rect(canvasNode, "a", {0, 0}, {0, 0}, {300, 300}, {100, 100});
    RectTransform* b = UIFactory::Rect(canvasNode, "b", {1, 1}, {1, 1}, {-500, -500}, {100, 100});
    b->SetLocalScale({2, 2});
    RectTransform* icon =
        UIFactory::Rect(a->node(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {10, 10});
    const Vector2 before = icon->screenPosition();
    icon->SetParent(b->node(), true);
    EXPECT_EQ(icon->node()->parent(), b->node());
    ExpectNear(icon->screenPosition(), before);
    icon->SetParent(a->node(), false);
    ExpectNear(icon->anchoredPosition, (before - b->screenPosition()) * 0.5f);
}
