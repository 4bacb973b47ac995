// The widget demo drawn by the OpenGL backend and read back. Needs an X display; skipped without one.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/UIScript.h"
#include "tests/engine/ui/ScreenshotFixture.h"
#include "tools/uidemo/UIDemo.h"

using namespace engine;
using namespace engine::ui;

namespace {

using DemoScreenshot = ScreenshotFixture;

TEST_F(DemoScreenshot, DemoWindowShowsItsWidgetsOnceItHasFadedIn) {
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

}  // namespace
