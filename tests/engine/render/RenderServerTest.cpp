// The server's bookkeeping, seen through a backend that records what it is asked to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Resources.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"

using namespace engine;

namespace {

// Stores what the server hands over instead of drawing it. Views pile up over frames, so a test
// clears them before counting or looks at the last one.
class RecordingBackend : public NullBackend {
public:
    bool DrawsViews() const override { return true; }
    void CreateTexture(std::uint32_t id, int, int, const std::uint8_t*) override {
        created.push_back(id);
    }
    void UpdateTexture(std::uint32_t id, int, int, int, int, const std::uint8_t*) override {
        updated.push_back(id);
    }
    void CreateRenderTarget(std::uint32_t id, int, int) override { targets.push_back(id); }
    void CreateMesh(std::uint32_t id, const MeshData& m) override { meshes[id] = m; }
    void DrawView(const ViewPacket& v) override { views.push_back(v); }
    void DrawOverlay(const DrawList2D& list, int, int) override {
        // Overwritten by each call, so it falls back to 0 only when the server passes an empty
        // list.
        overlayCommands = list.commands.size();
    }
    std::vector<std::uint32_t> created, updated, targets;
    std::vector<ViewPacket> views;
    std::map<std::uint32_t, MeshData> meshes;
    std::size_t overlayCommands = 0;
};

// Starts every test with a server, its recording backend and one default camera at the origin,
// looking along +z.
class Server : public ::testing::Test {
protected:
    Server() {
        auto b = std::make_unique<RecordingBackend>();
        // Taken before ownership moves to the server, and usable while the server lives.
        rec = b.get();
        server = std::make_unique<RenderServer>(std::move(b));
        main = server->CreateCamera({});
    }
    RecordingBackend* rec;
    std::unique_ptr<RenderServer> server;
    std::uint32_t main;
};

TEST_F(Server, TexturesGetDistinctNonZeroIdsAndRejectBadUpdates) {
    std::uint8_t px[16] = {0};
    // Null pixels are accepted on creation, unlike in an update.
    std::uint32_t a = server->CreateTexture(2, 2, px), b = server->CreateTexture(2, 2, nullptr);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(server->CreateTexture(0, 4, px), 0u);
    // The one update that fits: column 1 plus width 1 reaches the right edge at 2. The calls after
    // it each break one rule and must not reach the backend.
    server->UpdateTexture(a, 1, 1, 1, 1, px);
    server->UpdateTexture(a, 1, 1, 2, 1, px);  // runs off the right edge
    server->UpdateTexture(a, -1, 0, 1, 1, px);
    server->UpdateTexture(999, 0, 0, 1, 1, px);
    server->UpdateTexture(a, 0, 0, 1, 1, nullptr);
    EXPECT_EQ(rec->updated, std::vector<std::uint32_t>{a});
    EXPECT_EQ(RenderServer::Current(), server.get());
}

TEST_F(Server, TextureCamerasDrawOnlyWhenAskedAndAfterTheMainViewUnlessItShowsThem) {
    CameraDesc cctv;
    // A target size makes this a camera that draws into a texture of its own; the main camera has
    // none and reports 0.
    cctv.targetWidth = 64;
    cctv.targetHeight = 32;
    std::uint32_t cam = server->CreateCamera(cctv);
    EXPECT_EQ(server->MainCamera(), main);
    EXPECT_EQ(server->CameraTexture(main), 0u);
    std::uint32_t tex = server->CameraTexture(cam);
    ASSERT_NE(tex, 0u);
    std::uint8_t px[4] = {0};
    EXPECT_NE(server->CreateTexture(1, 1, px), tex) << "camera textures share the id space";

    // Nobody has asked for the second camera yet, so the main view is the only one drawn.
    server->RenderFrame(100, 50);
    ASSERT_EQ(rec->views.size(), 1u);
    EXPECT_EQ(rec->views[0].target, 0u);

    rec->views.clear();
    server->RequestRender(cam);
    server->RenderFrame(100, 50);
    ASSERT_EQ(rec->views.size(), 2u);
    EXPECT_EQ(rec->views[0].target, 0u);
    EXPECT_EQ(rec->views[1].target, tex);
    EXPECT_EQ(rec->views[1].width, 64);
    // Two frames have run, yet the target was made a single time.
    EXPECT_EQ(rec->targets, std::vector<std::uint32_t>{tex});

    // A screen in the room showing the picture needs it drawn first.
    std::uint32_t screen = server->CreateMaterial("Standard");
    server->GetMaterial(screen)->SetTexture("_MainTex", tex);
    // Stands 3 units in front of the main camera with the second camera's picture on it, so the
    // main view depends on that picture.
    RendererDesc tv{server->PrimitiveMesh(RenderServer::Primitive::Quad),
                    screen,
                    {{0, 0, 3}, {}, {1, 1, 1}},
                    true,
                    1,
                    {}};
    std::uint32_t tvRenderer = server->CreateRenderer(tv);
    rec->views.clear();
    server->RequestRender(cam);
    server->RenderFrame(100, 50);
    ASSERT_EQ(rec->views.size(), 2u);
    EXPECT_EQ(rec->views[0].target, tex);
    EXPECT_EQ(rec->views[1].target, 0u);
    // Removed so that the screen plays no part in the checks that follow.
    server->DestroyRenderer(tvRenderer);

    // Disabled cameras are skipped even when asked for; the target texture outlives a plain destroy call.
    server->GetCamera(cam)->enabled = false;
    server->RequestRender(cam);
    server->DestroyTexture(tex);
    rec->views.clear();
    server->RenderFrame(100, 50);
    EXPECT_EQ(rec->views.size(), 1u);
    EXPECT_EQ(server->CameraTexture(cam), tex);
}

TEST_F(Server, AntiAliasingLevelsBecomeSampleCounts) {
    // Pairs of level and expected samples: the count doubles with each step, 1, 2, 4.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}};
    for (auto [aa, samples] : cases) {
        server->GetCamera(main)->antiAliasing = aa;
        rec->views.clear();
        server->RenderFrame(10, 10);
        EXPECT_EQ(rec->views.at(0).samples, samples) << aa;
    }
}

TEST_F(Server, QualityLevelsSetRenderScaleAndShaderDetail) {
    const struct {
        int level;
        float scale;
        int lod;
    } cases[] = {
        {0, 0.5f, 280}, {1, 0.75f, 290}, {2, 1.0f, 300},  {3, 1.0f, 300},
        {4, 0.5f, 270}, {5, 0.5f, 260},  {-3, 0.5f, 280}, {9, 0.5f, 260},
    };
    for (const auto& c : cases) {
        server->SetQualityLevel(c.level);
        EXPECT_FLOAT_EQ(server->RenderScale(), c.scale) << c.level;
        EXPECT_EQ(server->ShaderLod(), c.lod) << c.level;
    }
    server->SetQualityLevel(1);
    rec->views.clear();
    server->RenderFrame(200, 100);
    // 200 x 0.75 = 150 and 100 x 0.75 = 75.
    EXPECT_EQ(rec->views.at(0).width, 150);  // the main view is drawn smaller and stretched
    EXPECT_EQ(rec->views.at(0).height, 75);
}

TEST_F(Server, LightsArePickedByKindThenNearnessUpToTheDetailCeiling) {
    LightDesc sun;
    sun.type = LightType::Directional;
    server->CreateLight(sun);
    for (int i = 0; i < 10; ++i) {
        LightDesc p;
        // The first light sits at z = 100 and the last at z = 10, so picking by creation order
        // would give the wrong ones.
        p.pose.position = {0, 0, 10.0f * (10 - i)};  // created far to near
        // Too short to reach the camera from any of these places: nearness decides the pick, not
        // whether the eye is lit.
        p.range = 1;
        server->CreateLight(p);
    }
    LightDesc off;
    // A disabled light must not take up one of the limited places.
    off.enabled = false;
    server->CreateLight(off);
    LightDesc torch;
    torch.type = LightType::Spot;
    torch.followCamera = main;
    std::uint32_t torchId = server->CreateLight(torch);
    // Moved after the torch was created, so the torch's place has to be worked out when the frame
    // is drawn.
    server->GetCamera(main)->pose.position = {1, 2, 3};

    server->RenderFrame(10, 10);
    const auto& lights = rec->views.back().lights;
    // The sun, the torch and the six nearest of the ten point lights fill the ceiling of 8.
    ASSERT_EQ(lights.size(), 8u);
    EXPECT_EQ(lights[0].type, LightType::Directional);
    // Created last but placed second, because kind ranks ahead of distance.
    EXPECT_EQ(lights[1].type, LightType::Spot);
    EXPECT_FLOAT_EQ(lights[1].position.z, 3);   // the flashlight rides on the camera
    EXPECT_FLOAT_EQ(lights[2].position.z, 10);  // nearest point light first

    // At this detail the ceiling falls to a single light.
    server->SetShaderLod(260);
    server->RenderFrame(10, 10);
    EXPECT_EQ(rec->views.back().lights.size(), 1u);

    server->DestroyCamera(main);
    // The light outlives the camera, and its link is cleared to 0 so it does not point at an id
    // that is gone.
    EXPECT_EQ(server->GetLight(torchId)->followCamera, 0u);
    EXPECT_EQ(server->MainCamera(), 0u);
    rec->views.clear();
    server->RenderFrame(10, 10);
    ASSERT_EQ(rec->views.size(), 1u) << "without a camera the frame is still cleared";
    EXPECT_TRUE(rec->views[0].opaque.empty());
}

TEST_F(Server, ScreenPassesRunInOrderAndSkipDisabledMateriallessOrIdle) {
    std::uint32_t blur = server->CreateMaterial("Screen/Blur"),
                  fog = server->CreateMaterial("Screen/Fog");
    std::uint32_t surface = server->CreateMaterial("Standard");
    server->GetMaterial(blur)->SetFloat("_BlurSize", 1);
    server->GetMaterial(fog)->SetFloat("_FogIntensity", 0.5f);
    // The second argument is the order: fog at 1 runs ahead of blur at 5 although it is added
    // later.
    server->AddScreenPass(blur, 5);
    std::uint32_t fogPass = server->AddScreenPass(fog, 1);
    server->AddScreenPass(0, 0);        // no material: leaves the image untouched
    server->AddScreenPass(surface, 2);  // not a screen shader
    server->RenderFrame(10, 10);
    // Fog as the first pass is shaded in while the view draws; the rest run in order after.
    auto passes = rec->views.back().screenPasses;
    // Four passes were added and one is left: fog went into the view, and the passes without a
    // material or with a surface shader are skipped.
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0], server->GetMaterial(blur));
    EXPECT_FLOAT_EQ(rec->views.back().volumeFogIntensity, 0.5f);
    // The test sets no distance, so 20 is the default.
    EXPECT_FLOAT_EQ(rec->views.back().volumeFogDistance, 20);
    // Behind another pass it must see that pass's picture, so it stays a pass of its own.
    std::uint32_t earlyBlur = server->AddScreenPass(blur, -1);
    server->RenderFrame(10, 10);
    passes = rec->views.back().screenPasses;
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[1], server->GetMaterial(fog));
    // Zero here, or the fog would be applied twice: once in the view and once as a pass.
    EXPECT_FLOAT_EQ(rec->views.back().volumeFogIntensity, 0);
    server->SetScreenPassEnabled(earlyBlur, false);
    server->SetScreenPassEnabled(fogPass, false);
    server->RenderFrame(10, 10);
    // With the early blur and the fog switched off, the blur at order 5 is what remains.
    EXPECT_EQ(rec->views.back().screenPasses.size(), 1u);
    EXPECT_FLOAT_EQ(rec->views.back().volumeFogIntensity, 0);
    // Switched back on so that the next check rests on the intensity of 0 and not on a disabled
    // pass.
    server->SetScreenPassEnabled(fogPass, true);

    // Settings that cannot change a pixel cost nothing: fog at intensity 0 (whatever its colour),
    // blur of size 0, and passes whose every property still has its identity default.
    server->GetMaterial(fog)->SetFloat("_FogIntensity", 0);
    server->GetMaterial(fog)->SetColor("_FogColor", {1, 0, 0, 1});
    server->GetMaterial(blur)->SetFloat("_BlurSize", 0);
    std::uint32_t monitor = server->CreateMaterial("Screen/Monitor"),
                  dark = server->CreateMaterial("Screen/DarkLight");
    server->AddScreenPass(monitor, 7);
    server->AddScreenPass(dark, 8);
    server->GetMaterial(dark)->SetInt("_UseLight", 0);  // written, but still the default
    server->RenderFrame(10, 10);
    EXPECT_TRUE(rec->views.back().screenPasses.empty());
    // One property away from its default is enough to bring the pass back.
    server->GetMaterial(monitor)->SetFloat("_NoiseIntensity", 0.1f);
    server->RenderFrame(10, 10);
    ASSERT_EQ(rec->views.back().screenPasses.size(), 1u);
    EXPECT_EQ(rec->views.back().screenPasses[0], server->GetMaterial(monitor));

    // Named passes: one material and one pass however often they are asked for.
    std::uint32_t named = server->ScreenPassMaterial("Blur", "Screen/Blur", 9);
    EXPECT_EQ(server->ScreenPassMaterial("Blur", "Screen/Blur", 9), named);
    // Refused with 0, because a surface shader cannot run as a screen pass.
    EXPECT_EQ(server->ScreenPassMaterial("Wall", "Standard", 9), 0u);
    server->GetMaterial(named)->SetFloat("_BlurSize", 0.8f);
    server->RenderFrame(10, 10);
    // The monitor and the named blur. The first blur still has size 0, and a second pass from the
    // repeated request would have made three.
    EXPECT_EQ(rec->views.back().screenPasses.size(), 2u);
}

TEST_F(Server, RenderersAreCulledByVisibilityLayerAndSortedByBlend) {
    std::uint32_t mesh = server->PrimitiveMesh(RenderServer::Primitive::Box);
    // Asking again for a primitive returns the shared mesh, not a new copy.
    EXPECT_EQ(server->PrimitiveMesh(RenderServer::Primitive::Box), mesh);
    std::uint32_t solid = server->CreateMaterial("Standard"),
                  glass = server->CreateMaterial("Transparent");
    EXPECT_EQ(server->CreateMaterial("Nope"), 0u);
    RendererDesc r;
    r.mesh = mesh;
    r.material = solid;
    // The same description is changed and submitted again: one plain solid, one hidden, one on
    // layer 2 and two of glass on layer 1.
    server->CreateRenderer(r);
    r.visible = false;
    server->CreateRenderer(r);
    r.visible = true;
    r.layer = 2;
    server->CreateRenderer(r);
    r.layer = 1;
    r.material = glass;
    r.pose.position = {0, 0, 5};
    server->CreateRenderer(r);
    r.pose.position = {0, 0, 9};
    server->CreateRenderer(r);
    // Layers are bits tested against this mask: 2 & 1 is 0, so the solid on layer 2 drops out and
    // the glass on layer 1 stays.
    server->GetCamera(main)->cullingMask = 1;
    server->RenderFrame(10, 10);
    const ViewPacket& v = rec->views.back();
    EXPECT_EQ(v.opaque.size(), 1u);
    ASSERT_EQ(v.blended.size(), 2u);
    // Blended shapes must be drawn from the back. The glass at 9 was created after the one at 5,
    // so creation order would fail here.
    EXPECT_GT(v.blended[0].viewDepth, v.blended[1].viewDepth) << "far to near";
    std::string error;
    // A mesh without data gets no id, and the caller is told why.
    EXPECT_EQ(server->CreateMesh(MeshData{}, &error), 0u);
    EXPECT_FALSE(error.empty());
}

TEST_F(Server, ShapesOutsideTheViewAreDropped) {
    const std::uint32_t sphere = server->PrimitiveMesh(RenderServer::Primitive::Sphere);
    const std::uint32_t box = server->PrimitiveMesh(RenderServer::Primitive::Box);
    RendererDesc r;
    r.material = server->CreateMaterial("Standard");
    // Reuses one description, overwriting mesh, position and scale; whatever else it holds carries
    // over from call to call.
    auto add = [&](std::uint32_t mesh, Vector3 at, Vector3 scale) {
        r.mesh = mesh;
        r.pose.position = at;
        r.pose.scale = scale;
        return server->CreateRenderer(r);
    };
    add(sphere, {0, 0, 5}, Vector3::one());
    add(sphere, {0, 0, -5}, Vector3::one());  // behind the camera
    add(sphere, {50, 0, 5}, Vector3::one());  // far off to the side
    // A unit box stretched by 4 spans x from 4 to 8. At depth 5 the view reaches to about 5.2 on
    // each side, so testing the centre alone would wrongly drop it.
    add(box, {6, 0, 5}, {4, 1, 1});           // its centre is out of view, its end is not
    server->RenderFrame(1280, 720);
    const ViewPacket& v = rec->views.back();
    ASSERT_EQ(v.opaque.size(), 2u);
    EXPECT_EQ(v.opaque[0].mesh, sphere);
    EXPECT_EQ(v.opaque[1].model[3],
              glm::vec4(6, 0, 5, 1));  // the box (drawn with its faces toward the eye)
    // The frame's statistics must agree with what the backend was given.
    EXPECT_EQ(server->LastFrame().draws, 2);
}

// Round shapes drawn small swap to cheaper versions by their girth on screen (the default camera
// at 1280 x 720 shows a unit of girth at depth 1 as about 620 pixels).
TEST_F(Server, SmallRoundShapesDrawWithFewerTriangles) {
    struct Case {
        const char* what;
        RenderServer::Primitive shape;
        Vector3 at, scale;
        int triangles;  // two per lathe cell, one next to the poles
    };
    // Cells around times rows times two, less one triangle per cell in the two pole rows. The full
    // sphere has 16 x 8 x 2 - 32 = 224, and the coarser ones 64, 24 and 8.
    const int sphere = 16 * 8 * 2 - 2 * 16, coarseSphere = 8 * 5 * 2 - 2 * 8,
              tinySphere = 6 * 3 * 2 - 2 * 6, microSphere = 4 * 2 * 2 - 2 * 4;
    // The same count for capsules gives 144, 24 and 16.
    const int capsule = 12 * 7 * 2 - 2 * 12, tinyCapsule = 6 * 3 * 2 - 2 * 6,
              microCapsule = 4 * 3 * 2 - 2 * 4;
    // The pixel figures use half the width: a unit sphere at depth 20 gives 620 x 0.5 / 20, about
    // 16. The capsule scaled by 0.1 gives 620 x 0.05 / 8, about 4, whatever its length of 3.
    const Case cases[] = {
        {"sphere near, ~60 px of girth",
         RenderServer::Primitive::Sphere,
         {0, 0, 5},
         Vector3::one(),
         sphere},
        {"sphere at 20, ~16 px",
         RenderServer::Primitive::Sphere,
         {0, 0, 20},
         Vector3::one(),
         coarseSphere},
        {"sphere at 60, ~5 px",
         RenderServer::Primitive::Sphere,
         {0, 0, 60},
         Vector3::one(),
         tinySphere},
        {"sphere at 150, ~2 px",
         RenderServer::Primitive::Sphere,
         {0, 0, 150},
         Vector3::one(),
         microSphere},
        {"fat capsule near", RenderServer::Primitive::Capsule, {0, 0, 5}, Vector3::one(), capsule},
        {"long thin capsule: its length does not count",
         RenderServer::Primitive::Capsule,
         {0, 0, 8},
         {0.1f, 3, 0.1f},
         tinyCapsule},
        {"thinner still",
         RenderServer::Primitive::Capsule,
         {0, 0, 8},
         {0.05f, 3, 0.05f},
         microCapsule},
        {"boxes keep their detail (the three faces toward the eye)",
         RenderServer::Primitive::Box,
         {0, 0, 60},
         Vector3::one(),
         6},
    };
    RendererDesc r;
    r.material = server->CreateMaterial("Standard");
    for (const Case& c : cases) {
        // The renderer names the full primitive in every case; the swap to a cheaper mesh happens
        // while the frame is drawn.
        r.mesh = server->PrimitiveMesh(c.shape);
        r.pose.position = c.at;
        r.pose.scale = c.scale;
        const std::uint32_t id = server->CreateRenderer(r);
        server->RenderFrame(1280, 720);
        EXPECT_EQ(server->LastFrame().triangles, c.triangles) << c.what;
        // The triangle count covers the whole frame, so the shape must be gone before the next
        // case.
        server->DestroyRenderer(id);
    }
}

// A box is drawn with only the faces toward the eye: every face the eye sees must be among them.
TEST_F(Server, BoxesAreDrawnWithTheFacesTowardTheEyeAlone) {
    struct Case {
        const char* what;
        Vector3 at, euler, scale;
        std::optional<glm::vec3>
            lookFrom;  // a view given by custom matrices, from here down onto the box
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 5}, {0, 0, 0}, Vector3::one(), {}},
        {"down to the left", {-2, -1.5f, 6}, {0, 0, 0}, Vector3::one(), {}},
        {"turned and mirrored", {1, 0.5f, 4}, {10, 90, 0}, {-2, 1, 0.5f}, {}},
        {"around the eye", {0, 0, 0}, {0, 30, 0}, {10, 10, 10}, {}},
        {"custom view from above", {0, 0, 5}, {0, 0, 0}, Vector3::one(), glm::vec3(0.5f, 10, 5)},
    };
    RendererDesc r;
    r.material = server->CreateMaterial("Standard");
    r.mesh = server->PrimitiveMesh(RenderServer::Primitive::Box);
    for (const Case& c : cases) {
        r.pose.position = c.at;
        r.pose.rotation = Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z);
        r.pose.scale = c.scale;
        const std::uint32_t id = server->CreateRenderer(r);
        CameraDesc* cam = server->GetCamera(main);
        // The main camera stays at the origin, so this is the eye unless the case brings its own
        // matrices.
        glm::vec3 eye(0);
        if (c.lookFrom) {
            eye = *c.lookFrom;
            // Up is +z because the view looks almost straight down; +y would be nearly parallel to
            // the view direction and leave the roll badly defined.
            cam->customWorldToCamera = glm::lookAtLH(eye, glm::vec3(0, 0, 5), glm::vec3(0, 0, 1));
            cam->customProjection =
                glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9, 0.2f, 100.0f);
        }
        rec->views.clear();
        server->RenderFrame(1280, 720);
        // Reset after the frame so that the next case is seen from the camera's pose again.
        cam->customWorldToCamera.reset();
        cam->customProjection.reset();
        ASSERT_EQ(rec->views.size(), 1u) << c.what;
        ASSERT_EQ(rec->views[0].opaque.size(), 1u) << c.what;
        const ViewDraw& d = rec->views[0].opaque[0];
        EXPECT_EQ(server->LastFrame().triangles, 6) << c.what;
        const MeshData& drawn = rec->meshes.at(d.mesh);
        // Brings the eye into the box's own space, where the box spans -0.5 to 0.5 on every axis.
        // Rotation, stretching and mirroring then need no handling of their own.
        const glm::vec3 local(glm::inverse(d.model) * glm::vec4(eye, 1));
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-1.0f, 1.0f}) {
                // For the box straight ahead the eye is at (0, 0, -5), so only the side at -1 on z
                // passes, with 5 > 0.5.
                if (local[axis] * side <= 0.5f) continue;  // the eye is behind this face
                bool found = false;
                for (const MeshVertex& v : drawn.vertices)
                    found = found || glm::vec3(v.nx, v.ny, v.nz)[axis] == side;
                EXPECT_TRUE(found)
                    << c.what << ": the face at " << side << " on axis " << axis << " is missing";
            }
        }
        server->DestroyRenderer(id);
    }
    // A parallel projection sees faces by direction, not from a point: the box stays whole.
    r.pose = Pose{};
    r.pose.position = {0, 0, 5};
    server->CreateRenderer(r);
    CameraDesc* cam = server->GetCamera(main);
    cam->customWorldToCamera = glm::mat4(1);
    cam->customProjection = glm::orthoLH_NO(-5.0f, 5.0f, -3.0f, 3.0f, 0.1f, 50.0f);
    server->RenderFrame(1280, 720);
    // All six faces with two triangles each.
    EXPECT_EQ(server->LastFrame().triangles, 12);
}

TEST_F(Server, EachShapeIsShadedOnlyByTheLightsThatReachIt) {
    LightDesc moon;
    moon.type = LightType::Directional;
    server->CreateLight(moon);
    LightDesc bulb;
    bulb.type = LightType::Point;
    // Measured against the three boxes below: the first is 1 unit away and the second 25. The
    // third has its centre at 3.2 but its near side at 2.7, so testing centres would leave it
    // unlit.
    bulb.range = 3;
    bulb.pose.position = {0, 0, 5};
    server->CreateLight(bulb);
    RendererDesc r;
    r.material = server->CreateMaterial("Standard");
    r.mesh = server->PrimitiveMesh(RenderServer::Primitive::Box);
    r.pose.position = {0, 0, 6};  // under the bulb
    server->CreateRenderer(r);
    r.pose.position = {0, 0, 30};  // far out of its reach
    server->CreateRenderer(r);
    r.pose.position = {3.2f, 0, 5};  // its centre is out of range, its side is not
    server->CreateRenderer(r);
    server->RenderFrame(100, 100);
    const ViewPacket& v = rec->views.back();
    ASSERT_EQ(v.lights.size(), 2u);
    ASSERT_EQ(v.opaque.size(), 3u);
    // Bit n stands for entry n of the view's lights. The directional light is listed first, so the
    // moon is bit 0 and the bulb bit 1.
    const std::uint32_t both = 0b11, moonOnly = 0b01;  // draws come near to far: side, under, far
    EXPECT_EQ(v.opaque[0].lights, both);
    EXPECT_EQ(v.opaque[1].lights, both);
    EXPECT_EQ(v.opaque[2].lights, moonOnly);
}

TEST_F(Server, WorldToScreenPutsTheViewCentreMidScreen) {
    server->GetCamera(main)->pose.position = {0, 1, 0};
    // WorldToScreen takes no size of its own; the frame drawn here sets the 200 x 100 screen whose
    // middle is expected at (100, 50).
    server->RenderFrame(200, 100);
    Vector3 s;
    ASSERT_TRUE(server->WorldToScreen(main, {0, 1, 10}, s));
    EXPECT_NEAR(s.x, 100, 1e-3f);
    EXPECT_NEAR(s.y, 50, 1e-3f);
    EXPECT_NEAR(s.z, 10, 1e-3f);
    ASSERT_TRUE(server->WorldToScreen(main, {1, 2, 10}, s));
    EXPECT_GT(s.x, 100);  // +x is right
    EXPECT_GT(s.y, 50);   // +y is up, counted from the bottom
    // A point behind the camera still succeeds, so callers have to look at the sign of z before
    // using x and y.
    ASSERT_TRUE(server->WorldToScreen(main, {0, 1, -5}, s));
    EXPECT_LT(s.z, 0);  // behind the camera
    // No camera has this id, which is the case reported as false.
    EXPECT_FALSE(server->WorldToScreen(999, {}, s));
}

TEST_F(Server, CustomMatricesReplaceThePoseUntilReset) {
    // The mirror's way: matrices worked out elsewhere (here another camera's) drive the view.
    CameraDesc other;
    other.pose.position = {3, 1, -2};
    other.pose.rotation = Quaternion::Euler(10, 40, 0);
    std::uint32_t ref = server->CreateCamera(other);
    // Fixes the screen size before any point is projected.
    server->RenderFrame(200, 100);
    CameraDesc* m = server->GetCamera(main);
    m->customProjection = server->ProjectionMatrix(ref);
    m->customWorldToCamera = server->WorldToCameraMatrix(ref);
    Vector3 a, b;
    // One world point is projected through both cameras. The main one has a different pose, so
    // equal results show that the matrices took over.
    ASSERT_TRUE(server->WorldToScreen(ref, {1, 1, 5}, a));
    ASSERT_TRUE(server->WorldToScreen(main, {1, 1, 5}, b));
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    rec->views.clear();
    server->RenderFrame(200, 100);
    // The view handed to the backend must use the matrix too, not just the projection of points.
    EXPECT_EQ(rec->views.at(0).view, server->WorldToCameraMatrix(ref));
    m->customProjection.reset();  // one alone is not enough: both are needed to replace the pose
    EXPECT_EQ(server->WorldToCameraMatrix(main),
              glm::mat4(1));  // the main camera sits at the origin
}

TEST_F(Server, MeshesFromDataLoadOnceAndBadFilesSayWhy) {
    // The root is shared by the whole process, so it is kept here and put back at the end for
    // other tests.
    const std::string root = Resources::Root();
    Resources::SetRoot(WENDRY_TEST_DIR);
    std::string error;
    std::uint32_t wedge = server->LoadMesh("fixtures/wedge", error);
    EXPECT_NE(wedge, 0u) << error;
    // A second load of the same path returns the first id.
    EXPECT_EQ(server->LoadMesh("fixtures/wedge", error), wedge);
    EXPECT_EQ(server->LoadMesh("fixtures/broken_mesh", error), 0u);
    EXPECT_NE(error.find("broken_mesh"), std::string::npos) << error;
    // The message has to name the file and the offending index, so that whoever made the data can
    // find the fault.
    EXPECT_NE(error.find("index 7"), std::string::npos) << error;
    EXPECT_EQ(server->LoadMesh("fixtures/none", error), 0u);
    EXPECT_NE(error.find("fixtures/none"), std::string::npos) << error;
    Resources::SetRoot(root);
}

TEST_F(Server, OverlayIsDrawnForTheFrameItWasSubmittedIn) {
    DrawList2D list;
    list.vertices.resize(3);
    list.indices = {0, 1, 2};
    // One command over the three indices, the smallest overlay that can be counted.
    list.commands = {{0, 0, 3}};
    server->SubmitOverlay(list);
    server->RenderFrame(10, 10);
    EXPECT_EQ(rec->overlayCommands, 1u);
    // Nothing was submitted for this frame, so the previous list must not be drawn again.
    server->RenderFrame(10, 10);
    EXPECT_EQ(rec->overlayCommands, 0u);
}

TEST_F(Server, HeadlessScreenshotFailsWithAReason) {
    server->RenderFrame(10, 10);
    std::string error;
    // The null backend has no picture to save, so the call returns false and the message must say
    // so.
    EXPECT_FALSE(server->SaveScreenshot(::testing::TempDir() + "/x.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

}  // namespace
