// Real frames from the OpenGL backend, read back. Needs an X display (scripts/test provides Xvfb).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "GLTestWindow.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;

class GLRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.Open(kW, kH, error)) GTEST_SKIP() << "no display: " << error;
        backend = window.backend;
        server = window.server.get();
        BuildRoom();
    }

    // A floor, a back wall and a box, lit dimly from above, seen by a camera at head height.
    void BuildRoom() {
        wallMat = server->CreateMaterial("Standard");
        server->GetMaterial(wallMat)->SetColor("_Color", {0.7f, 0.7f, 0.65f, 1});
        boxMat = server->CreateMaterial("Standard");
        server->GetMaterial(boxMat)->SetColor("_Color", {0.8f, 0.2f, 0.1f, 1});
        std::uint32_t box = server->PrimitiveMesh(RenderServer::Primitive::Box);
        RendererDesc floor{box, wallMat, {{0, -0.05f, 5}, {}, {10, 0.1f, 20}}, true, 1, {}};
        server->CreateRenderer(floor);
        RendererDesc wall{box, wallMat, {{0, 2, 8}, {}, {10, 4, 0.2f}}, true, 1, {}};
        server->CreateRenderer(wall);
        RendererDesc crate{box,  boxMat, {{0, 0.5f, 4}, Quaternion::Euler(0, 30, 0), {1, 1, 1}},
                           true, 1,      {}};
        boxRenderer = server->CreateRenderer(crate);
        LightDesc sun;
        sun.type = LightType::Directional;
        sun.pose.rotation = Quaternion::Euler(50, 20, 0);
        sun.intensity = 0.4f;
        server->CreateLight(sun);
        CameraDesc cam;
        cam.pose.position = {0, 1.6f, 0};
        cam.pose.rotation = Quaternion::Euler(10, 0, 0);
        mainCam = server->CreateCamera(cam);
    }

    // A flashlight on the main camera with a 40 degree cone.
    std::uint32_t Torch(float intensity, bool enabled) {
        LightDesc torch;
        torch.type = LightType::Spot;
        torch.followCamera = mainCam;
        torch.intensity = intensity;
        torch.range = 12;
        torch.spotAngle = 40;
        torch.enabled = enabled;
        return server->CreateLight(torch);
    }

    // A texture over the whole screen, as the tablet shows a camera picture.
    static DrawList2D FullScreen(std::uint32_t texture) {
        DrawList2D list;
        list.vertices = {
            {0, 0, 0, 0}, {float(kW), 0, 1, 0}, {float(kW), float(kH), 1, 1}, {0, float(kH), 0, 1}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands = {{texture, 0, 6}};
        return list;
    }

    std::vector<std::uint8_t> Frame() {
        server->RenderFrame(kW, kH);
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(server->ReadFrame(w, h, px));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_EQ(backend->LastError(), "");
        return px;
    }

    // Mean brightness (0-255) of a rectangle of a frame.
    static double Mean(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &px[(y * kW + x) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }

    static double Difference(const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            sum += std::abs(int(a[i]) - int(b[i]));
        return sum / a.size();
    }

    GLTestWindow window;
    GLBackend* backend = nullptr;
    RenderServer* server = nullptr;
    std::uint32_t wallMat = 0, boxMat = 0, boxRenderer = 0, mainCam = 0;
};

TEST_F(GLRender, SceneFrameIsNeitherBlankNorOneColour) {
    auto px = Frame();
    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i < px.size(); i += 4)
        ++colours[px[i] | px[i + 1] << 8 | px[i + 2] << 16];
    int commonest = 0;
    for (auto& [c, n] : colours) commonest = std::max(commonest, n);
    EXPECT_GT(colours.size(), 3u);
    EXPECT_LT(commonest, kW * kH * 6 / 10);
    EXPECT_GT(Mean(px, 0, 0, kW, kH), 5.0);
}

// Fog that comes first is shaded in as the view draws; it must look as the fog pass over the
// finished picture does, which is what it still is behind another pass.
TEST_F(GLRender, FogShadedInLooksLikeTheFogPass) {
    const auto clear = Frame();
    std::uint32_t fog = server->CreateMaterial("Screen/Fog");
    server->GetMaterial(fog)->SetFloat("_FogIntensity", 0.8f);
    server->GetMaterial(fog)->SetFloat("_FogDistance", 3);
    server->GetMaterial(fog)->SetColor("_FogColor", {0.2f, 0.3f, 0.8f, 1});
    server->AddScreenPass(fog, 1);
    const auto shadedIn = Frame();
    std::uint32_t before = server->CreateMaterial("Screen/Monitor");
    server->GetMaterial(before)->SetFloat("_Scale",
                                          -1);  // no sweep on screen: a pass that changes nothing
    server->AddScreenPass(before, 0);
    const auto asPass = Frame();
    EXPECT_GT(Difference(clear, shadedIn), 20) << "the fog did not show";
    EXPECT_LT(Difference(asPass, shadedIn), 1.5);
}

TEST_F(GLRender, SurveillanceTextureShowsAnotherViewThanTheMainCamera) {
    CameraDesc cctv;
    cctv.pose.position = {4, 3, 7};
    cctv.pose.rotation = Quaternion::LookRotation(Vector3{0, 0.5f, 4} - Vector3{4, 3, 7});
    cctv.targetWidth = kW;
    cctv.targetHeight = kH;
    cctv.antiAliasing = 2;
    std::uint32_t cam = server->CreateCamera(cctv);
    std::uint32_t tex = server->CameraTexture(cam);
    ASSERT_NE(tex, 0u);
    ASSERT_EQ(server->MainCamera(), mainCam);  // a texture camera never takes over the screen

    auto mainView = Frame();
    // The tablet: the camera picture as a full-screen overlay quad over the main view.
    const DrawList2D tablet = FullScreen(tex);
    server->RequestRender(cam);
    server->SubmitOverlay(tablet);
    auto shown = Frame();
    EXPECT_EQ(server->LastFrame().views, 2);
    EXPECT_GT(Difference(mainView, shown), 8.0);
    EXPECT_GT(Mean(shown, 0, 0, kW, kH), 5.0);  // a picture, not an empty target

    // Not requested: the camera is not drawn again and the overlay is gone with the frame.
    auto after = Frame();
    EXPECT_EQ(server->LastFrame().views, 1);
    EXPECT_LT(Difference(mainView, after), 0.5);
}

// The sky is drawn only where the boxes leave it open. Behind it the views clear to magenta, which
// no surface and no sky here is: a magenta pixel is sky left out. Seen from under the wall, rolled,
// and from a multisampled camera whose near plane cuts into the crate.
TEST_F(GLRender, SkyFillsEveryPixelTheBoxesLeaveOpen) {
    const Color magenta{1, 0, 1, 1};
    CameraDesc* main = server->GetCamera(mainCam);
    main->clearColor = magenta;
    main->pose.rotation = Quaternion::Euler(-20, 25, 12);
    CameraDesc close;
    close.clearColor = magenta;
    close.pose.position = {-0.3f, 0.5f, 3.48f};  // 0.1 from the crate's face, the near plane 0.2
    close.pose.rotation = Quaternion::LookRotation(Vector3{4, 3.5f, 8} - close.pose.position);
    close.targetWidth = kW;
    close.targetHeight = kH;
    close.antiAliasing = 2;
    const std::uint32_t cam = server->CreateCamera(close);
    // The close camera's picture over the whole screen.
    const DrawList2D tablet = FullScreen(server->CameraTexture(cam));
    auto magentaPixels = [&](bool picture) {
        if (picture) {
            server->RequestRender(cam);
            server->SubmitOverlay(tablet);
        }
        const auto px = Frame();
        int n = 0;
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += px[i] > px[i + 1] + 60 && px[i + 2] > px[i + 1] + 60;
        return n;
    };
    // Without a sky the open parts show the clear colour: both views do look out.
    EXPECT_GT(magentaPixels(false), kW * kH / 20);
    EXPECT_GT(magentaPixels(true), kW * kH / 20);
    std::uint32_t sky = server->CreateMaterial("Skybox");
    server->SetSkybox(sky);
    EXPECT_EQ(magentaPixels(false), 0);
    EXPECT_EQ(magentaPixels(true), 0);
}

// A multisampled picture resolves its depth only for a reader: a blit through a depth pass sees
// the same depth as from a plain camera.
TEST_F(GLRender, AMultisampledCamerasDepthReachesTheBlitThatReadsIt) {
    const std::uint32_t depthView = server->CreateMaterial("Screen/DepthView");
    server->GetMaterial(depthView)->SetFloat("_Range", 12);
    auto depthPicture = [&](int antiAliasing) {
        CameraDesc c = *server->GetCamera(mainCam);
        c.targetWidth = kW;
        c.targetHeight = kH;
        c.antiAliasing = antiAliasing;
        const std::uint32_t cam = server->CreateCamera(c);
        server->RequestRender(cam);
        Frame();  // the picture is drawn; nothing has read its depth yet
        EXPECT_TRUE(server->Blit(cam, 0, depthView));
        server->RequestRender(cam);
        const auto px = Frame();
        server->DestroyCamera(cam);
        return px;
    };
    const auto plain = depthPicture(0), multisampled = depthPicture(2);
    // The floor underfoot and the far wall lie at other depths (the target is stored flipped).
    EXPECT_GT(std::abs(Mean(plain, 0, kH / 2, kW, kH) - Mean(plain, 0, 0, kW, kH / 4)), 20);
    EXPECT_LT(Difference(plain, multisampled), 2.0);
}

// A camera picture is opaque even where it saw glass: shown over a magenta screen, no magenta
// comes through it.
TEST_F(GLRender, ACameraPictureStaysOpaqueBehindGlass) {
    CameraDesc* main = server->GetCamera(mainCam);
    main->clearColor = {1, 0, 1, 1};
    main->pose.rotation = Quaternion::Euler(-80, 0, 0);  // at the empty sky: only the clear shows
    const std::uint32_t glass = server->CreateMaterial("Transparent");
    server->GetMaterial(glass)->SetColor("_Color", {0.6f, 0.8f, 0.9f, 0.4f});
    RendererDesc pane{server->PrimitiveMesh(RenderServer::Primitive::Box),
                      glass,
                      {{0, 1.6f, 2}, {}, {6, 6, 0.05f}},
                      true,
                      1,
                      {}};
    server->CreateRenderer(pane);
    CameraDesc cctv;
    cctv.pose.position = {0, 1.6f, 0};
    cctv.targetWidth = kW;
    cctv.targetHeight = kH;
    const std::uint32_t cam = server->CreateCamera(cctv);
    const DrawList2D tablet = FullScreen(server->CameraTexture(cam));
    server->RequestRender(cam);
    server->SubmitOverlay(tablet);
    const auto px = Frame();
    int magenta = 0;
    for (std::size_t i = 0; i < px.size(); i += 4)
        magenta += px[i] > px[i + 1] + 40 && px[i + 2] > px[i + 1] + 40;
    EXPECT_EQ(magenta, 0);
}

// Sample counts the device offers, and what each level's ask gets.
TEST(GLSampleCount, ALevelNeverDrawsWithMoreSamplesThanItAsks) {
    const struct {
        int wanted;
        std::vector<int> offered;
        int got;
    } cases[] = {
        {2, {2, 4, 8}, 2}, {4, {2, 4, 8}, 4}, {4, {8, 4, 2}, 4},
        {2, {4}, 1},  // a software rasteriser: the low level draws without samples
        {4, {4}, 4},       {4, {8}, 1},       {1, {2, 4}, 1},
        {4, {}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GLBackend::SampleCount(c.wanted, c.offered), c.got) << c.wanted;
}

TEST_F(GLRender, CameraPictureIsUprightInTheOverlay) {
    // A texture camera at the main camera's pose, shown full screen, looks like the main view.
    CameraDesc twin = *server->GetCamera(mainCam);
    twin.targetWidth = kW;
    twin.targetHeight = kH;
    std::uint32_t cam = server->CreateCamera(twin);
    auto mainView = Frame();
    const DrawList2D tablet = FullScreen(server->CameraTexture(cam));
    server->RequestRender(cam);
    server->SubmitOverlay(tablet);
    auto shown = Frame();
    EXPECT_LT(Difference(mainView, shown), 2.0);
}

TEST_F(GLRender, ScaledViewStillFillsTheScreen) {
    auto full = Frame();
    server->SetQualityLevel(0);  // half resolution, stretched
    auto half = Frame();
    // The same picture, only softer: every quarter of the screen keeps its brightness.
    for (int q = 0; q < 4; ++q) {
        int x0 = (q % 2) * kW / 2, y0 = (q / 2) * kH / 2;
        EXPECT_NEAR(Mean(full, x0, y0, x0 + kW / 2, y0 + kH / 2),
                    Mean(half, x0, y0, x0 + kW / 2, y0 + kH / 2), 4.0)
            << q;
    }
    EXPECT_GT(Difference(full, half), 0.05) << "the lower resolution shows";
}

TEST_F(GLRender, GlobalFogVeilsTheFarMoreThanTheNear) {
    auto clear = Frame();
    server->SetGlobalFog(true, {0.8f, 0.1f, 0.1f, 1}, 0.12f);
    auto fog = Frame();
    // Red gained on the far wall (top middle) against the near floor (bottom middle).
    auto red = [](const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += px[(y * kW + x) * 4];
        return sum / ((x1 - x0) * (y1 - y0));
    };
    double far = red(fog, kW / 3, kH / 8, kW * 2 / 3, kH / 4) -
                 red(clear, kW / 3, kH / 8, kW * 2 / 3, kH / 4);
    double near = red(fog, kW / 3, kH * 7 / 8, kW * 2 / 3, kH) -
                  red(clear, kW / 3, kH * 7 / 8, kW * 2 / 3, kH);
    EXPECT_GT(far, 30);
    EXPECT_GT(far, near * 1.5);
}

TEST_F(GLRender, FlashlightBrightensWhatItPointsAt) {
    std::uint32_t id = Torch(3, false);
    auto off = Frame();
    server->GetLight(id)->enabled = true;
    auto on = Frame();
    // The centre of the view (the crate) gains light; the corners outside the cone barely change.
    double centreGain = Mean(on, kW * 2 / 5, kH * 2 / 5, kW * 3 / 5, kH * 3 / 5) -
                        Mean(off, kW * 2 / 5, kH * 2 / 5, kW * 3 / 5, kH * 3 / 5);
    double cornerGain = Mean(on, 0, 0, kW / 8, kH / 8) - Mean(off, 0, 0, kW / 8, kH / 8);
    EXPECT_GT(centreGain, 20.0);
    EXPECT_LT(cornerGain, centreGain / 4);
}

// Fragment stages read per-draw values as inputs forwarded by the vertex stage, as far as the
// context allows. A context that allows few (a phone's) keeps the rest as uniforms: same picture.
TEST_F(GLRender, FewFragmentInputsDrawTheSamePicture) {
    auto dress = [this] {
        LightDesc bulb;
        bulb.type = LightType::Point;
        bulb.pose.position = {1.5f, 2.5f, 4};
        bulb.color = {1, 0.8f, 0.5f, 1};
        bulb.intensity = 2;
        bulb.range = 7;
        server->CreateLight(bulb);
        Torch(2, true);
        server->GetMaterial(boxMat)->SetInt("_Pattern", 1);
        server->GetMaterial(wallMat)->SetColor("_EmissionColor", {0.05f, 0, 0.1f, 1});
        std::uint32_t fog = server->CreateMaterial("Screen/Fog");
        server->GetMaterial(fog)->SetFloat("_FogIntensity", 0.5f);
        server->GetMaterial(fog)->SetFloat("_FogDistance", 6);
        server->AddScreenPass(fog, 1);
        std::uint32_t monitor = server->CreateMaterial("Screen/Monitor");
        server->GetMaterial(monitor)->SetColor("_Color", {0.8f, 1, 0.8f, 1});
        server->GetMaterial(monitor)->SetFloat("_UseBar", 1);
        server->AddScreenPass(monitor, 2);
    };
    dress();
    const auto roomy = Frame();
    window.server.reset();
    std::string error;
    ASSERT_TRUE(window.Open(kW, kH, error, 24)) << error;
    backend = window.backend;
    server = window.server.get();
    BuildRoom();
    dress();
    const auto tight = Frame();
    EXPECT_GT(Mean(tight, 0, 0, kW, kH), 5.0);
    EXPECT_LT(Difference(roomy, tight), 0.5);
}

// Every property the game writes must show on screen. Each case sets up what the property needs
// (a pass, a texture, a prerequisite value) and then changes the property itself.
struct PropertyCase {
    const char* shader;
    const char* property;
    std::function<void(Material&)> before;  // may be empty
    std::function<void(Material&)> change;
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.shader << " " << c.property; }

class GLMaterialProperty : public GLRender, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(GLMaterialProperty, ChangingItChangesTheFrame) {
    const PropertyCase& c = GetParam();
    std::string shader = c.shader;
    Material* m = nullptr;
    if (shader.rfind("Screen/", 0) == 0) {
        std::uint32_t id = server->CreateMaterial(shader);
        server->AddScreenPass(id, 0);
        m = server->GetMaterial(id);
    } else if (shader == "Skybox") {
        std::uint32_t id = server->CreateMaterial(shader);
        server->SetSkybox(id);
        server->GetCamera(mainCam)->pose.rotation =
            Quaternion::Euler(-30, 0, 0);  // look up over the wall
        m = server->GetMaterial(id);
    } else if (shader == "Halo") {
        std::uint32_t id = server->CreateMaterial(shader);
        RendererDesc halo{server->PrimitiveMesh(RenderServer::Primitive::Quad),
                          id,
                          {{0, 1.5f, 3}, {}, {1.5f, 1.5f, 1}},
                          true,
                          1,
                          {}};
        server->CreateRenderer(halo);
        m = server->GetMaterial(id);
    } else if (std::string(c.property).rfind("_Pattern", 0) == 0) {
        m = server->GetMaterial(
            wallMat);  // seams show best over the floor and wall filling the view
    } else {
        // A checker texture on the crate, so tiling and offsets show.
        std::vector<std::uint8_t> checker(8 * 8 * 4);
        for (int i = 0; i < 64; ++i) {
            std::uint8_t v = ((i % 8) / 2 + (i / 8) / 2) % 2 ? 255 : 40;
            checker[i * 4] = checker[i * 4 + 1] = checker[i * 4 + 2] = v;
            checker[i * 4 + 3] = 255;
        }
        m = server->GetMaterial(boxMat);
        m->SetTexture("_MainTex", server->CreateTexture(8, 8, checker.data()));
    }
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->HasProperty(c.property)) << c.property;
    if (c.before) c.before(*m);
    auto a = Frame();
    c.change(*m);
    auto b = Frame();
    EXPECT_GT(Difference(a, b), 0.3) << c.shader << " " << c.property;
}

const PropertyCase kPropertyCases[] = {
    {"Screen/Monitor",
     "_Color",
     {},
     [](Material& m) {
         m.SetColor("_Color", {0.3f, 1, 0.3f, 1});
     }},
    {"Screen/Monitor",
     "_NoiseIntensity",
     {},
     [](Material& m) { m.SetFloat("_NoiseIntensity", 1); }},
    {"Screen/Monitor", "_Luminosity", {}, [](Material& m) { m.SetFloat("_Luminosity", 0.5f); }},
    {"Screen/Monitor", "_UseBar", {}, [](Material& m) { m.SetFloat("_UseBar", 1); }},
    {"Screen/Monitor", "_UseFlowLight", {}, [](Material& m) { m.SetFloat("_UseFlowLight", 1); }},
    {"Screen/Monitor", "_Top1", [](Material& m) { m.SetFloat("_Down1", 0.2f); },
     [](Material& m) { m.SetFloat("_Top1", 0.6f); }},
    {"Screen/Monitor", "_Down1",
     [](Material& m) {
         m.SetFloat("_Top1", 0.6f);
         m.SetFloat("_Down1", 0.6f);
     },
     [](Material& m) { m.SetFloat("_Down1", 0.2f); }},
    {"Screen/Monitor", "_Top2", [](Material& m) { m.SetFloat("_Down2", 0.2f); },
     [](Material& m) { m.SetFloat("_Top2", 0.6f); }},
    {"Screen/Monitor", "_Down2",
     [](Material& m) {
         m.SetFloat("_Top2", 0.6f);
         m.SetFloat("_Down2", 0.6f);
     },
     [](Material& m) { m.SetFloat("_Down2", 0.2f); }},
    {"Screen/Monitor", "_Scale", {}, [](Material& m) { m.SetFloat("_Scale", 1); }},
    {"Screen/DarkLight", "_LightValue", [](Material& m) { m.SetInt("_UseLight", 1); },
     [](Material& m) { m.SetFloat("_LightValue", 0.4f); }},
    {"Screen/DarkLight", "_UseLight", {}, [](Material& m) { m.SetInt("_UseLight", 1); }},
    {"Screen/DarkLight", "_Luminosity", {}, [](Material& m) { m.SetFloat("_Luminosity", 1.5f); }},
    {"Screen/Blur", "_BlurSize", {}, [](Material& m) { m.SetFloat("_BlurSize", 2.4f); }},
    {"Screen/Fog", "_FogIntensity", {}, [](Material& m) { m.SetFloat("_FogIntensity", 0.8f); }},
    {"Screen/Fog", "_FogColor", [](Material& m) { m.SetFloat("_FogIntensity", 0.8f); },
     [](Material& m) {
         m.SetColor("_FogColor", {0.2f, 0.3f, 0.8f, 1});
     }},
    {"Screen/Fog", "_FogDistance", [](Material& m) { m.SetFloat("_FogIntensity", 0.8f); },
     [](Material& m) { m.SetFloat("_FogDistance", 3); }},
    {"Skybox", "_Exposure", {}, [](Material& m) { m.SetFloat("_Exposure", 3); }},
    {"Halo", "_Scale", {}, [](Material& m) { m.SetFloat("_Scale", 0.05f); }},
    {"Standard", "_WhiteFocusOutline", {}, [](Material& m) { m.SetInt("_WhiteFocusOutline", 1); }},
    {"Standard",
     "_TintColor",
     {},
     [](Material& m) {
         m.SetColor("_TintColor", {0.3f, 0.3f, 0.3f, 0.5f});
     }},
    {"Standard",
     "TintColor",
     {},
     [](Material& m) {
         m.SetColor("TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
     }},
    {"Standard",
     "_MainTex_ST",
     {},
     [](Material& m) { m.SetVector("_MainTex_ST", 1, 1, 0.25f, 0); }},
    {"Standard",
     "_BaseMap_ST",
     {},
     [](Material& m) { m.SetVector("_BaseMap_ST", 1, 1, 0.25f, 0); }},
    {"Standard", "_Pattern",
     [](Material& m) {
         m.SetFloat("_PatternScale", 0.1f);
         m.SetFloat("_PatternDepth", 0.9f);
     },
     [](Material& m) { m.SetInt("_Pattern", 1); }},
    {"Standard", "_PatternScale",
     [](Material& m) {
         m.SetInt("_Pattern", 1);
         m.SetFloat("_PatternDepth", 0.9f);
     },
     [](Material& m) { m.SetFloat("_PatternScale", 0.1f); }},
    {"Standard", "_PatternDepth",
     [](Material& m) {
         m.SetInt("_Pattern", 1);
         m.SetFloat("_PatternScale", 0.1f);
     },
     [](Material& m) { m.SetFloat("_PatternDepth", 0.9f); }},
};

INSTANTIATE_TEST_SUITE_P(EveryGameProperty, GLMaterialProperty, ::testing::ValuesIn(kPropertyCases),
                         [](const auto& info) {
                             std::string n =
                                 std::string(info.param.shader) + "_" + info.param.property;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(GLRender, RendererOverrideChangesOnlyThatRenderer) {
    // Two crates share one material; an override block on one must not leak to the other.
    RendererDesc second = *server->GetRenderer(boxRenderer);
    second.pose.position = {-2, 0.5f, 4};
    std::uint32_t other = server->CreateRenderer(second);
    auto a = Frame();
    server->GetRenderer(other)->overrides.SetColor("_Color", {0.1f, 0.9f, 0.1f, 1});
    auto b = Frame();
    // The left crate changed, the right one (boxRenderer at x=0, centre of view) did not.
    EXPECT_GT(Difference(a, b), 0.3);
    EXPECT_NEAR(Mean(a, kW * 9 / 20, kH / 2, kW * 11 / 20, kH * 3 / 5),
                Mean(b, kW * 9 / 20, kH / 2, kW * 11 / 20, kH * 3 / 5), 0.5);
    EXPECT_EQ(server->GetMaterial(boxMat)->GetColor("_Color"), Color(0.8f, 0.2f, 0.1f, 1));
}

TEST_F(GLRender, ParticlesDrawWhileEmittingAndStopAfterTheirLifetime) {
    std::uint32_t fire = server->CreateParticles(ParticleKind::Fire);
    server->GetParticles(fire)->position = {0, 1.2f, 3};
    auto none = Frame();
    for (int i = 0; i < 10; ++i) server->Update(0.05f);
    auto burning = Frame();
    EXPECT_GT(server->LastFrame().particles, 0);
    EXPECT_GT(Difference(none, burning), 0.3);
    server->GetParticles(fire)->emitting = false;
    for (int i = 0; i < 40; ++i) server->Update(0.05f);
    auto out = Frame();
    EXPECT_EQ(server->LastFrame().particles, 0);
    EXPECT_LT(Difference(none, out), 0.2);
}

TEST_F(GLRender, ScreenshotWritesAPng) {
    Frame();
    std::string path = ::testing::TempDir() + "/frame.png", error;
    ASSERT_TRUE(server->SaveScreenshot(path, error)) << error;
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {0};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
}

}  // namespace
