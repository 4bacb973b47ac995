// Fog volumes feeding the fog pass through the frame loop, headless.
#include <gtest/gtest.h>

#include "effects/FogVolme.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "tests/engine/render/RecordingBackendForFog.h"

using namespace engine;

namespace {

class FogVolmeTest : public ::testing::Test {
protected:
    // The reset also clears what an earlier test left behind, so the volumes and camera a test
    // creates are its own.
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Step(0.05f);
    }
    // Left empty here so that each test can choose its backend. It goes with the fixture, after
    // TearDown has reset the runtime.
    std::unique_ptr<RenderServer> server;
};

TEST_F(FogVolmeTest, FogVolumesDriveTheFogPassAndZeroStrengthSkipsIt) {
    auto b = std::make_unique<RecordingBackendForFog>();
    // Keep the raw pointer before the move. The server owns the backend from then on, so this
    // pointer is good only while the server lives.
    RecordingBackendForFog* rec = b.get();
    server = std::make_unique<RenderServer>(std::move(b));
    Node::Create("Eye")->AddComponent<Camera>();
    Node* profile = Node::Create("Volume");
    auto* global = profile->AddComponent<FogVolme>();
    global->intensity = 0.3f;
    global->distance = 15;
    global->fogColor = {0.1f, 0.1f, 0.2f, 1};
    auto* local = Node::Create("Local")->AddComponent<FogVolme>();  // intensity 0: not active
    Frames(1);
    // The same material pointer serves the whole test. Each later check reads what the newest
    // frame wrote into it.
    Material* m = server->GetMaterial(server->FindMaterial(FogVolme::kPassMaterial));
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_FogIntensity"), 0.3f);
    EXPECT_FLOAT_EQ(m->GetFloat("_FogDistance"), 15);
    EXPECT_EQ(rec->passes, 0u) << "fog comes first, so the view shades it in as it draws";
    EXPECT_FLOAT_EQ(rec->fogIntensity, 0.3f);
    EXPECT_FLOAT_EQ(rec->fogDistance, 15);

    // Both volumes are active now, 0.3 and 0.6. The expected result is 0.6 and distance 4, not a
    // sum or an average.
    local->intensity = 0.6f;
    local->distance = 4;
    Frames(1);
    EXPECT_FLOAT_EQ(FogVolme::Blended().intensity, 0.6f);  // the later active volume wins
    EXPECT_FLOAT_EQ(m->GetFloat("_FogDistance"), 4);

    // Low quality switches the volumes off; lowering strength to 0 has the same effect on screen.
    local->SetEnabled(false);
    // 0.3 - 0.3 leaves exactly 0. With the local volume disabled as well, no active volume
    // remains.
    global->AddIntensity(-0.3f);
    EXPECT_FALSE(global->IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(m->GetFloat("_FogIntensity"), 0);
    EXPECT_EQ(rec->passes, 0u);
    EXPECT_FLOAT_EQ(rec->fogIntensity, 0);
}

}  // namespace
