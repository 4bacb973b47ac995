// The composed room under the real renderer: what a player would see before the authored map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/GLTestWindow.h"
#include "tools/showcase/Showcase.h"
#include "units/JumpScareShot.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

// Renders the room that Showcase::Build composes in code into a window of 320 by 180 pixels. The
// runtime is reset before and after each test, so no nodes carry over.
class ShowcaseRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        Runtime::Get().Reset();
        backend = window.backend;
        // Both pointers are borrowed from window, which owns the server and has to outlive their
        // use.
        server = window.server.get();
        // Has to come before Build, which needs the data folder for the looks of its furniture.
        engine::Resources::SetRoot(WENDRY_DATA_DIR);  // the furniture looks are data
        scene = Showcase::Build();
    }
    void TearDown() override { Runtime::Get().Reset(); }

    std::vector<std::uint8_t> Shot(const char* name) {
        // Steps a thirtieth of a second before reading, so changes made since the last shot are in
        // the frame.
        Runtime::Step(1.0f / 30);
        int w, h;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(server->ReadFrame(w, h, px));
        EXPECT_EQ(backend->LastError(), "");
        // Set WENDRY_SHOT_DIR to look at the frames.
        if (const char* dir = std::getenv("WENDRY_SHOT_DIR")) {
            std::string e;
            server->SaveScreenshot(std::string(dir) + "/" + name + ".png", e);
        }
        return px;
    }

    GLTestWindow window;
    GLBackend* backend = nullptr;
    RenderServer* server = nullptr;
    Showcase::Scene scene;
};

TEST_F(ShowcaseRender, TheRoomIsDrawnWithManyColoursAndNoShaderErrors) {
    auto px = Shot("showcase");
    std::map<std::uint32_t, int> colours;
    // Packs three colour bytes into one key and skips the fourth; the size of the map is the
    // number of distinct colours.
    for (std::size_t i = 0; i < px.size(); i += 4)
        ++colours[px[i] | px[i + 1] << 8 | px[i + 2] << 16];
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(server->LastFrame().draws, 200);
}

TEST_F(ShowcaseRender, JumpScareFillsTheViewWithTheFace) {
    Node* figure = scene.figures[0];
    Pose start{scene.player->position(), scene.player->rotation(), Vector3::one()};
    JumpScareShot::Frame(scene.player, figure, start, 0.5f);
    auto scare = Shot("jump_scare");
    // Only the figure is hidden and the test leaves the player as framed, so the two shots differ
    // by what the figure covered.
    figure->SetActive(false);
    auto empty = Shot("jump_scare_empty");
    // With the figure gone most of the picture changes: the face covered it.
    int changed = 0;
    for (std::size_t i = 0; i < scare.size(); i += 4)
        if (std::abs(scare[i] - empty[i]) + std::abs(scare[i + 1] - empty[i + 1]) +
                std::abs(scare[i + 2] - empty[i + 2]) >
            12)
            ++changed;
    // More than 28800 of the 57600 pixels must differ by over 12 in their summed channels.
    EXPECT_GT(changed, kW * kH / 2);
}

}  // namespace
