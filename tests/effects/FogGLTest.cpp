// The night's fog and a student's halo under the real renderer, read back from the frame.
#include <gtest/gtest.h>

#include "effects/FogVolme.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "tests/engine/render/GLTestWindow.h"
#include "tools/showcase/Showcase.h"
#include "units/FigureLook.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

struct Frame {
    std::vector<std::uint8_t> px;
    // Mean of the three channels over a box of pixels; rows run from the top of the picture.
    double Mean(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
};

class FogGL : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        Runtime::Get().Reset();
        Resources::SetRoot(WENDRY_DATA_DIR);
        scene = Showcase::Build();
    }
    void TearDown() override { Runtime::Get().Reset(); }
    Frame Shot() {
        Runtime::Step(1.0f / 30);
        Frame f;
        int w, h;
        EXPECT_TRUE(window.server->ReadFrame(w, h, f.px));
        EXPECT_EQ(window.backend->LastError(), "");
        return f;
    }
    GLTestWindow window;
    Showcase::Scene scene;
};

TEST_F(FogGL, FogVeilsTheFarRoomMoreThanTheNearFloor) {
    const Frame clear = Shot();
    auto* fog = Node::Create("Volume")->AddComponent<FogVolme>();
    fog->intensity = 0.9f;
    fog->fogColor = {0.6f, 0.62f, 0.68f, 1};
    fog->distance = 5;
    const Frame foggy = Shot();
    // The lowest tenth of rows is the floor at the feet, the middle band the far end of the room.
    const double nearShift =
        foggy.Mean(0, kH * 9 / 10, kW, kH) - clear.Mean(0, kH * 9 / 10, kW, kH);
    const double farShift =
        foggy.Mean(0, kH * 9 / 20, kW, kH * 11 / 20) - clear.Mean(0, kH * 9 / 20, kW, kH * 11 / 20);
    EXPECT_GT(farShift, 25) << "the far room should fade toward the pale fog";
    EXPECT_GT(farShift, nearShift + 10) << "fog grows with distance";

    // Strength 0 turns it off again: the same picture as without a volume.
    fog->intensity = 0;
    const Frame off = Shot();
    EXPECT_NEAR(off.Mean(0, 0, kW, kH), clear.Mean(0, 0, kW, kH), 0.5);
}

// A student's halo: seen from a little above, it glows over her head, brighter the calmer she is.
TEST(HaloGL, TheHaloGlowsAboveTheHeadAndItsScaleSetsHowBright) {
    GLTestWindow window;
    std::string error;
    if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
    Runtime::Get().Reset();
    Node* student = Node::Create("Student");
    FigureLook::Build(student, "Velquin");
    Node* eye = Node::Create("Eye");
    eye->AddComponent<Camera>();
    eye->SetPosition({0, 2.5f, 0.7f});
    eye->LookAt({0, 1.85f, 0});
    Material* halo = window.server->GetMaterial(
        window.server->FindMaterial(FigureLook::HaloMaterial("Velquin")));
    ASSERT_NE(halo, nullptr);
    auto shot = [&](float scale) {
        halo->SetFloat("_Scale", scale);
        Runtime::Step(1.0f / 30);
        Frame f;
        int w, h;
        EXPECT_TRUE(window.server->ReadFrame(w, h, f.px));
        return f.Mean(0, 0, kW, kH);
    };
    const double calm = shot(0.3f), shaken = shot(0.05f), gone = shot(0);
    // In the unlit room the halo is nearly all the light there is.
    EXPECT_GT(calm, gone + 0.3) << "a halo should glow above her head";
    EXPECT_GT(calm, shaken + 0.3) << "a calmer student's halo shines brighter";
    Runtime::Get().Reset();
}

}  // namespace
