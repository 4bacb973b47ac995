// A layout drawn by the OpenGL backend and read back. Needs an X display; skipped without one.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScript.h"
#include "tests/engine/ui/ScreenshotFixture.h"

using namespace engine;
using namespace engine::ui;

using ScreenshotTest = ScreenshotFixture;

TEST_F(ScreenshotTest, ChineseLabelFilledImageAndButtonAreDrawn) {
    // Canvas scale is 1/3 at 640 x 360: every authored length below shrinks by three.
    UIFactory::AddImage(UIFactory::Stretch(canvasNode, "bg")->node(),
                        Color(0.05f, 0.05f, 0.08f, 1));
    RectTransform* title =
        UIFactory::Rect(canvasNode, "title", {0.5f, 1}, {0.5f, 1}, {0, -120}, {1500, 180});
    Text* label = UIFactory::Label(title->node(), "Text", "噩梦...结束了", 120, Color::white());
    RectTransform* bar =
        UIFactory::Rect(canvasNode, "bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 120});
    Image* fill = UIFactory::AddImage(bar->node(), Color(1, 0, 0, 1));
    fill->fill.method = FillMethod::Horizontal;
    fill->SetFillAmount(0.5f);
    UIFactory::LabelledButton(canvasNode, "confirm", "开始", {0, -350}, {480, 150},
                              Color(0.2f, 0.3f, 0.6f, 1), 90);

    const std::vector<std::uint8_t> px = Frame();
    std::string error;
    EXPECT_TRUE(server->SaveScreenshot(::testing::TempDir() + "ui_widgets.png", error)) << error;

    // Glyphs: strokes cover part of the label's box, never all of it, and nothing outside it.
    const Region text{150, 15, 490, 65};
    const int inked = Count(px, text, Bright);
    EXPECT_GT(inked, Area(text) / 20);
    EXPECT_LT(inked, Area(text) * 2 / 3);
    // Seven characters side by side, centred: ink in the left, middle and right of the line.
    EXPECT_GT(Count(px, {200, 20, 260, 60}, Bright), 30);
    EXPECT_GT(Count(px, {290, 20, 350, 60}, Bright), 10);
    EXPECT_GT(Count(px, {380, 20, 440, 60}, Bright), 30);
    EXPECT_EQ(Count(px, {0, 20, 180, 60}, Bright), 0);

    // Half a bar: the left half red, the right half the background.
    EXPECT_GT(Count(px, {175, 165, 315, 195}, Red), 140 * 30 * 9 / 10);
    EXPECT_EQ(Count(px, {325, 165, 465, 195}, Red), 0);

    // The button's face with its white label in the middle.
    const Region button{245, 272, 395, 318};
    EXPECT_GT(Count(px, button, Bright), 20);
    const std::uint8_t* face = &px[(std::size_t(275) * kW + 250) * 4];
    EXPECT_GT(face[2], face[0] + 40);  // blue

    // Drawn text changes with the label: the same frame without it has no ink there.
    label->node()->SetActive(false);
    EXPECT_EQ(Count(Frame(), text, Bright), 0);
}
