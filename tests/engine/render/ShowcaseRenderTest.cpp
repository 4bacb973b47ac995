// The composed room under the real renderer: what a player would see before the authored map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/JumpScareShot.h"
#include "engine/render/Showcase.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

// Each test gets a hidden window, a reset Runtime and a newly built scene, so nothing one test
// switches off or moves reaches the next.
class ShowcaseRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        DisplayOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        // Without a display the skip leaves SetUp here and the test body does not run. TearDown
        // still does, so it must not rely on the server.
        if (!display.Open(o, error)) GTEST_SKIP() << "no display: " << error;
        Runtime::Get().Reset();
        auto b = std::make_unique<GLBackend>();
        // The pointer is taken before the move hands the backend to the server, and is good only
        // while the server lives.
        backend = b.get();
        server = std::make_unique<RenderServer>(std::move(b));
        server->SetScreenSize(kW, kH);
        scene = Showcase::Build();
    }
    void TearDown() override { Runtime::Get().Reset(); }

    // Each call advances the Runtime by a thirtieth of a second before it reads the frame, so two
    // shots are two successive frames, not one read twice.
    std::vector<std::uint8_t> Shot(const char* name) {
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

    Display display;
    GLBackend* backend = nullptr;
    // Members are destroyed in reverse order, so the server and its GL backend go before the
    // display they draw on.
    std::unique_ptr<RenderServer> server;
    Showcase::Scene scene;
};

TEST_F(ShowcaseRender, TheRoomIsDrawnWithManyColoursAndNoShaderErrors) {
    auto px = Shot("showcase");
    std::map<std::uint32_t, int> colours;
    // Four bytes make a pixel; red, green and blue are packed into one key and alpha is left out,
    // so (1, 2, 3) counts as 0x030201.
    for (std::size_t i = 0; i < px.size(); i += 4) ++colours[px[i] | px[i + 1] << 8 | px[i + 2] << 16];
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(server->LastFrame().draws, 200);
}

TEST_F(ShowcaseRender, JumpScareFillsTheViewWithTheFace) {
    Node* figure = scene.figures[0];
    Pose start{scene.player->position(), scene.player->rotation(), Vector3::one()};
    JumpScareShot::Frame(scene.player, figure, start, 0.5f);
    auto scare = Shot("jump_scare");
    figure->SetActive(false);
    auto empty = Shot("jump_scare_empty");
    // With the figure gone most of the picture changes: the face covered it.
    int changed = 0;
    // The bytes are promoted to int before subtracting, so a negative difference does not wrap. A
    // pixel counts only when its three channel differences add up to more than 12.
    for (std::size_t i = 0; i < scare.size(); i += 4)
        if (std::abs(scare[i] - empty[i]) + std::abs(scare[i + 1] - empty[i + 1]) + std::abs(scare[i + 2] - empty[i + 2]) > 12)
            ++changed;
    EXPECT_GT(changed, kW * kH / 2);
}

}  // namespace
