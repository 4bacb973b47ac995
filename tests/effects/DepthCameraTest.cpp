// A depth camera under the real renderer: its depth, drawn through a material, is what the screen shows.
#include <gtest/gtest.h>

#include <map>

#include "effects/DepthCamera.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/GLTestWindow.h"
#include "tools/showcase/Showcase.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

struct FrameLook {
    double greyShare = 0;  // pixels whose channels agree
    std::size_t shades = 0;
    double bottom = 0, middle = 0;  // mean brightness of the lowest and the middle band of rows
};

FrameLook Look(const std::vector<std::uint8_t>& px) {
    FrameLook l;
    std::map<int, int> shades;
    long grey = 0;
    double bottom = 0, middle = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
            if (std::abs(p[0] - p[1]) <= 1 && std::abs(p[1] - p[2]) <= 1) ++grey;
            ++shades[p[0] | p[1] << 8 | p[2] << 16];
            if (y >= kH * 9 / 10) bottom += p[0];
            if (y >= kH * 9 / 20 && y < kH * 11 / 20) middle += p[0];
        }
    l.greyShare = static_cast<double>(grey) / (kW * kH);
    l.shades = shades.size();
    l.bottom = bottom / (kW * (kH - kH * 9 / 10));
    l.middle = middle / (kW * (kH * 11 / 20 - kH * 9 / 20));
    return l;
}

TEST(DepthCameraGL, ShowsItsCamerasDepthThroughItsMaterialUntilDisabled) {
    GLTestWindow window;
    std::string error;
    if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
    Runtime::Get().Reset();
    RenderServer& server = *window.server;
    engine::Resources::SetRoot(WENDRY_DATA_DIR);  // the furniture looks are data
    Showcase::Scene scene = Showcase::Build();

    Node* eye = Node::Create("DepthEye");
    eye->SetPosition(scene.player->position());
    eye->SetRotation(scene.player->rotation());
    Camera* cam = eye->AddComponent<Camera>();
    DepthCamera* depth = eye->AddComponent<DepthCamera>();
    const std::uint32_t mat = server.NamedMaterial("DepthView", "Screen/DepthView");
    server.GetMaterial(mat)->SetFloat("_Range", 8);
    depth->SetMat(mat);
    EXPECT_EQ(depth->cam(), cam);
    EXPECT_NE(depth->x(), 0u);
    EXPECT_EQ(depth->x(), cam->targetTexture());

    auto shot = [&] {
        Runtime::Step(1.0f / 30);
        int w, h;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(server.ReadFrame(w, h, px));
        EXPECT_EQ(window.backend->LastError(), "");
        return Look(px);
    };
    const FrameLook seen = shot();
    EXPECT_GT(seen.greyShare, 0.99) << "the screen is not the depth picture";
    EXPECT_GT(seen.shades, 20u);
    EXPECT_GT(seen.bottom, seen.middle + 20)
        << "the floor at the feet should be nearer, so brighter";
    // The target is square, as asked, whatever the screen.
    const glm::mat4 proj = server.ProjectionMatrix(cam->id());
    EXPECT_NEAR(proj[0][0], proj[1][1], 1e-4f);

    // Blits refuse what they cannot copy.
    EXPECT_FALSE(server.Blit(9999, 0, mat));
    EXPECT_FALSE(server.Blit(cam->id(), 0, server.NamedMaterial("Crate", "Standard")));

    depth->SetEnabled(false);
    const FrameLook after = shot();
    EXPECT_LT(after.greyShare, 0.9) << "a disabled depth camera still draws on the screen";

    // On the camera that draws the screen it works the same: the screen shows the depth picture.
    depth->SetEnabled(true);
    cam->MakeMain();
    EXPECT_GT(shot().greyShare, 0.99);
    Runtime::Get().Reset();
}

}  // namespace
