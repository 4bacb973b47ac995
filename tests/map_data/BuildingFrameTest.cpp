// The authored building under the real renderer, from the player's own eyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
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

// Runs the authored map behind a real GL window of 320 by 180 pixels. Each test begins with
// PlayMap loaded, the night started and three frames already stepped.
class BuildingFrame : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        std::string error;
        // Without a display the macro returns from SetUp at once. gtest then leaves out the test
        // body but still calls TearDown.
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        ASSERT_TRUE(engine::SceneManager::Get().LoadScene("PlayMap"));
        StartNight();
        Frames(3);
        player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
        // A fatal failure here keeps the test body from running, so the tests can use player
        // without checking it for null.
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The window's server was built inside the fixture's: it goes first, so their lives nest
        // and the fixture's is never made current again after it is freed.
        window.server.reset();
        NightFixture::TearDown();
    }
    std::vector<std::uint8_t> Shot(const char* name) {
        // Steps one frame first, so what the test has just changed in the scene is in the picture
        // that gets read back.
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
        // Rows 60 to 119 and columns 106 to 212, which is 6420 pixels. At 765 per white pixel the
        // sum stays below five million.
        for (int y = kH / 3; y < kH * 2 / 3; ++y)
            for (int x = kW / 3; x < kW * 2 / 3; ++x) {
                // Four bytes per pixel, row after row: x 106 in row 60 starts at (60 * 320 + 106)
                // * 4 = 77224. The fourth byte is left out of the sum.
                const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
                sum += px[i] + px[i + 1] + px[i + 2];
            }
        return sum;
    }

    GLTestWindow window;
    PlayerController* player = nullptr;
};

TEST_F(BuildingFrame, PlayerSeesTheRoomAndTheFlashlightLightsIt) {
    // The frames are the player's own view only while his camera is the main one.
    EXPECT_EQ(engine::Camera::main(), player->cam);
    player->SetFlashlight(false);
    const auto dark = Shot("building_dark");
    std::set<std::uint32_t> colours;
    // Packs the three colour bytes into one key, so (1, 2, 3) becomes 1 + 512 + 196608 = 197121,
    // and the set keeps one entry per distinct colour.
    for (std::size_t i = 0; i < dark.size(); i += 4)
        colours.insert(dark[i] | dark[i + 1] << 8 | dark[i + 2] << 16);
    EXPECT_GT(colours.size(), 8u) << "the frame is blank or one colour";
    EXPECT_GT(window.server->LastFrame().draws, 100);

    player->SetFlashlight(true);
    const auto lit = Shot("building_lit");
    // Multiplying before dividing keeps the half: a dark sum of 1000000 asks for more than 1500000
    // when lit.
    EXPECT_GT(Centre(lit), Centre(dark) * 3 / 2) << "the flashlight barely shows";
}

TEST_F(BuildingFrame, AMirrorShowsTheRoomBehindThePlayerOnlyWhileHeIsNear) {
    Furniture_Mirror* mirror = nullptr;
    // Keeps the first mirror found and passes over any later one.
    for (engine::Node* root : engine::SceneManager::Get().ActiveScene()->RootNodes())
        for (Furniture_Mirror* m : root->GetComponentsInChildren<Furniture_Mirror>())
            if (!mirror) mirror = m;
    ASSERT_NE(mirror, nullptr) << "the building has no mirror";
    engine::Node* glass = mirror->glass->node();
    // Stand in front of the glass, facing it, the flashlight on the room around him.
    engine::Node* body = player->node();
    // The point is in the mirror's own space, so it stays in front of the glass however the mirror
    // is turned in its room.
    const engine::Vector3 front = mirror->node()->TransformPoint({0, 0, 1.6f});
    // Agent and node are moved to the same place, so that the two do not disagree about where the
    // player stands.
    if (auto* agent = body->GetComponent<engine::NavMeshAgent>()) agent->Warp(front);
    body->SetPosition(front);
    body->SetRotation(engine::Quaternion::LookRotation(-mirror->node()->forward()));
    player->SetHeadAngle(0);
    player->SetFlashlight(true);
    // The glass on screen, its rim left out.
    const engine::Vector3 lo =
        player->cam->WorldToScreenPoint(glass->TransformPoint({-0.4f, -0.4f, 0.5f}));
    const engine::Vector3 hi =
        player->cam->WorldToScreenPoint(glass->TransformPoint({0.4f, 0.4f, 0.5f}));
    // Either corner may come out left or lower on screen, so both axes are sorted and then clipped
    // to the frame. With lo.x 200 and hi.x 120, x runs from 120 to 199.
    auto inGlass = [&](const std::function<void(int, int)>& fn) {
        for (int y = std::max(0, int(std::min(lo.y, hi.y)));
             y < std::min(kH, int(std::max(lo.y, hi.y))); ++y)
            for (int x = std::max(0, int(std::min(lo.x, hi.x)));
                 x < std::min(kW, int(std::max(lo.x, hi.x))); ++x)
                fn(x, y);
    };
    auto at = [](const std::vector<std::uint8_t>& px, int x, int y) {
        return &px[(static_cast<std::size_t>(y) * kW + x) * 4];
    };
    Frames(2);
    ASSERT_TRUE(mirror->mirror->isActiveAndEnabled()) << "the reflection does not run up close";
    const auto before = Shot("mirror_near");
    std::set<std::uint32_t> colours;
    inGlass([&](int x, int y) {
        const std::uint8_t* p = at(before, x, y);
        colours.insert(p[0] | p[1] << 8 | p[2] << 16);
    });
    EXPECT_GT(colours.size(), 20u) << "the glass shows a flat colour, no room";

    // A machine set down behind him on his left shows on his left in the glass too.
    engine::Node* machine = engine::Resources::Instantiate("Object/GameMachine");
    ASSERT_NE(machine, nullptr);
    // The player stands at z 1.6 facing the glass, so z 3.2 is behind him.
    machine->SetPosition(mirror->node()->TransformPoint({0.9f, 0, 3.2f}));
    // A mirror in the plane z = 0 shows a thing at z 3.2 as if it stood at z -3.2 with the same x.
    // Projecting that point gives the column where the image belongs.
    const float seenAt =
        player->cam->WorldToScreenPoint(mirror->node()->TransformPoint({0.9f, 1, -3.2f})).x;
    const auto after = Shot("mirror_machine");
    double changedX = 0;
    int changed = 0;
    inGlass([&](int x, int y) {
        const std::uint8_t *p = at(before, x, y), *q = at(after, x, y);
        // Small differences are ignored: four steps in each channel add up to 12 and do not count,
        // 13 does.
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 12) return;
        changedX += x;
        ++changed;
    });
    // Must stay fatal, since the next check divides by this count.
    ASSERT_GT(changed, 0) << "the machine does not show in the glass";
    // The mean column of the changed pixels may be off by 320 / 16 = 20 pixels.
    EXPECT_NEAR(changedX / changed, seenAt, kW / 16.0) << "the glass does not show it mirrored";
    engine::Object::Destroy(machine);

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
