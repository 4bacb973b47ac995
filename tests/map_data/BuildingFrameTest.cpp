// The authored building under the real renderer, from the player's own eyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "furniture/Furniture_Mirror.h"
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

TEST_F(BuildingFrame, AMirrorShowsTheRoomBehindThePlayerOnlyWhileHeIsNear) {
    Furniture_Mirror* mirror = nullptr;
    for (engine::Node* root : engine::SceneManager::Get().ActiveScene()->RootNodes())
        for (Furniture_Mirror* m : root->GetComponentsInChildren<Furniture_Mirror>())
            if (!mirror) mirror = m;
    ASSERT_NE(mirror, nullptr) << "the building has no mirror";
    engine::Node* glass = mirror->glass->node();
    // Stand in front of the glass, facing it, the flashlight on the room around him.
    engine::Node* body = player->node();
    const engine::Vector3 front = mirror->node()->TransformPoint({0, 0, 1.6f});
    if (auto* agent = body->GetComponent<engine::NavMeshAgent>()) agent->Warp(front);
    body->SetPosition(front);
    body->SetRotation(engine::Quaternion::LookRotation(-mirror->node()->forward()));
    player->SetHeadAngle(0);
    player->SetFlashlight(true);
    // Colours on screen inside the glass, its rim left out.
    auto glassColours = [&](const std::vector<std::uint8_t>& px) {
        const engine::Vector3 lo =
            player->cam->WorldToScreenPoint(glass->TransformPoint({-0.4f, -0.4f, 0.5f}));
        const engine::Vector3 hi =
            player->cam->WorldToScreenPoint(glass->TransformPoint({0.4f, 0.4f, 0.5f}));
        std::set<std::uint32_t> colours;
        for (int y = std::max(0, int(std::min(lo.y, hi.y)));
             y < std::min(kH, int(std::max(lo.y, hi.y))); ++y)
            for (int x = std::max(0, int(std::min(lo.x, hi.x)));
                 x < std::min(kW, int(std::max(lo.x, hi.x))); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
                colours.insert(px[i] | px[i + 1] << 8 | px[i + 2] << 16);
            }
        return colours.size();
    };
    Frames(2);
    ASSERT_TRUE(mirror->mirror->isActiveAndEnabled()) << "the reflection does not run up close";
    EXPECT_GT(glassColours(Shot("mirror_near")), 20u) << "the glass shows a flat colour, no room";

    // Far off the reflection stops and the glass is plain glass again.
    const engine::Vector3 away = mirror->node()->TransformPoint({0, 0, 12});
    if (auto* agent = body->GetComponent<engine::NavMeshAgent>()) agent->Warp(away);
    body->SetPosition(away);
    Frames(2);
    EXPECT_FALSE(mirror->mirror->isActiveAndEnabled());
    engine::PropertyBlock block;
    mirror->glass->GetPropertyBlock(block);
    EXPECT_EQ(block.Find("_MainTex")->texture, 0u);
}

}  // namespace
