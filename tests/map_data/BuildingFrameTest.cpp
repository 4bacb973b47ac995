// The authored building under the real renderer, from the player's own eyes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "tests/engine/render/GLTestWindow.h"
#include "tests/map/NightFixture.h"
#include "units/PlayerController.h"

namespace {

constexpr int kW = 320, kH = 180;

class BuildingFrame : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        std::string error;
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        ASSERT_TRUE(engine::SceneManager::Get().LoadScene("PlayMap"));
        StartNight();
        Frames(3);
        player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
        ASSERT_NE(player, nullptr);
    }
    std::vector<std::uint8_t> Shot(const char* name) {
        Frames(1);
        int w, h;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(window.server->ReadFrame(w, h, px));
        EXPECT_EQ(window.backend->LastError(), "");
        // Set WENDRY_SHOT_DIR to look at the frames.
        if (const char* dir = std::getenv("WENDRY_SHOT_DIR")) {
            std::string e;
            window.server->SaveScreenshot(std::string(dir) + "/" + name + ".png", e);
        }
        return px;
    }
    // Summed brightness of the middle third, where the flashlight points.
    static long Centre(const std::vector<std::uint8_t>& px) {
        long sum = 0;
        for (int y = kH / 3; y < kH * 2 / 3; ++y)
            for (int x = kW / 3; x < kW * 2 / 3; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
                sum += px[i] + px[i + 1] + px[i + 2];
            }
        return sum;
    }

    GLTestWindow window;
    PlayerController* player = nullptr;
};

TEST_F(BuildingFrame, PlayerSeesTheRoomAndTheFlashlightLightsIt) {
    EXPECT_EQ(engine::Camera::main(), player->cam);
    player->SetFlashlight(false);
    const auto dark = Shot("building_dark");
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < dark.size(); i += 4)
        colours.insert(dark[i] | dark[i + 1] << 8 | dark[i + 2] << 16);
    EXPECT_GT(colours.size(), 8u) << "the frame is blank or one colour";
    EXPECT_GT(window.server->LastFrame().draws, 100);

    player->SetFlashlight(true);
    const auto lit = Shot("building_lit");
    EXPECT_GT(Centre(lit), Centre(dark) * 3 / 2) << "the flashlight barely shows";
}

}  // namespace
