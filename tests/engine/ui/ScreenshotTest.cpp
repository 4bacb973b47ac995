// A layout drawn by the OpenGL backend and read back. Needs an X display; skipped without one.
#include <gtest/gtest.h>

#include <memory>

#include "UIFixture.h"
#include "engine/core/Resources.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDemo.h"
#include "engine/ui/UIScript.h"

using namespace engine;
using namespace engine::ui;

namespace {
constexpr int kW = 640, kH = 360;

struct Region {
    int x0, y0, x1, y1;  // window pixels, y down
};

class ScreenshotTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        std::string error;
        DisplayOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        if (!display.Open(o, error)) GTEST_SKIP() << "no display: " << error;
        server = std::make_unique<RenderServer>(std::make_unique<GLBackend>());
        server->SetScreenSize(kW, kH);
        Canvas::SetScreenSize({kW, kH});
    }
    void TearDown() override {
        UIFixture::TearDown();
        server.reset();
    }
    std::vector<std::uint8_t> Frame() {
        Runtime::Step(0.016f);  // lays out, submits the overlay and draws the frame
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(server->ReadFrame(w, h, px));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    static int Count(const std::vector<std::uint8_t>& px, Region r,
                     bool (*match)(const std::uint8_t*)) {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) n += match(&px[(std::size_t(y) * kW + x) * 4]);
        return n;
    }
    static int Area(Region r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

    Display display;
    std::unique_ptr<RenderServer> server;
};

bool Bright(const std::uint8_t* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; }
bool Red(const std::uint8_t* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; }
}  // namespace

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

TEST_F(ScreenshotTest, DemoWindowShowsItsWidgetsOnceItHasFadedIn) {
    Resources::SetRoot(WENDRY_DATA_DIR);
    Node* demo = UIDemo::Build(canvasNode);
    ASSERT_NE(demo, nullptr);
    for (int i = 0; i < 50; ++i) Runtime::Step(0.016f);  // past the fade-in
    std::string error;
    ASSERT_TRUE(UIScript::ClickPath("UIDemo/choices/ShowMode", error))
        << error;  // open a list on top
    const std::vector<std::uint8_t> px = Frame();
    EXPECT_TRUE(server->SaveScreenshot(::testing::TempDir() + "ui_demo.png", error)) << error;
    // The title's glyphs near the top centre, and the open list's entries in the right column.
    EXPECT_GT(Count(px, {170, 10, 470, 45}, Bright), 100);
    EXPECT_GT(Count(px, {470, 100, 610, 160}, Bright), 50);
}
