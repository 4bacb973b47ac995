// Components on scene nodes driving the server through the frame loop, headless.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectLifetime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderServer.h"
#include "tests/engine/render/RecordingBackendForFog.h"

using namespace engine;

namespace {

// Gives each test an empty runtime and a server whose backend accepts views. Tests build nodes,
// run frames and then read the server's descriptions by component id.
class RenderComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        auto b = std::make_unique<RecordingBackendForFog>();
        // The raw pointer is taken before the move. The server owns the backend from then on, so
        // the pointer is good for as long as the server lives.
        backend = b.get();
        server = std::make_unique<RenderServer>(std::move(b));
    }
    // Runs before the fixture's members are destroyed, so the nodes go while the server still
    // exists.
    void TearDown() override { Runtime::Get().Reset(); }
    void Frames(int n) {
        // Twenty frames make one second, so Frames(10) is half a second of game time.
        for (int i = 0; i < n; ++i) Runtime::Step(0.05f);
    }
    NullBackend* backend = nullptr;  // draws views, so components sync as in the window
    std::unique_ptr<RenderServer> server;
};

TEST_F(RenderComponents, MeshRendererFollowsItsNodeAndItsActiveFlag) {
    Node* parent = Node::Create("Table");
    Node* top = Node::Create("Top", parent);
    top->SetLocalPosition({0, 1, 0});
    auto* r = top->AddComponent<MeshRenderer>();
    // Moves the parent alone. The child's local offset (0, 1, 0) then gives the world position (3,
    // 1, 2).
    parent->SetPosition({3, 0, 2});
    Frames(1);
    RendererDesc* d = server->GetRenderer(r->id());
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->pose.position.x, 3);
    EXPECT_FLOAT_EQ(d->pose.position.y, 1);
    EXPECT_TRUE(d->visible);
    ASSERT_NE(r->sharedMaterial(), nullptr);

    parent->SetActive(false);
    // No frame runs in between: switching the node must reach the server at once.
    EXPECT_FALSE(server->GetRenderer(r->id())->visible);
    parent->SetActive(true);
    EXPECT_TRUE(server->GetRenderer(r->id())->visible);

    // Copied first, because the component goes away with its node and can no longer be asked for
    // its id.
    std::uint32_t id = r->id();
    Object::Destroy(parent);
    Frames(1);
    EXPECT_EQ(server->GetRenderer(id), nullptr);
}

TEST_F(RenderComponents, NamedMaterialsAreSharedAndOverridesStayPerRenderer) {
    auto* a = Node::Create("A")->AddComponent<MeshRenderer>();
    auto* b = Node::Create("B")->AddComponent<MeshRenderer>();
    // Authored fields are read before Awake in a template; here they are set through the same path.
    Frames(1);
    std::uint32_t wall = server->NamedMaterial("Wall");
    a->SetSharedMaterial(wall);
    b->SetSharedMaterial(wall);
    // Written through one renderer and read through the other, which works only if both hold the
    // same material.
    a->sharedMaterial()->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color(0, 0, 1, 1));

    // The game's override idiom: read the block, write into it, apply, clear.
    PropertyBlock block;
    a->GetPropertyBlock(block);
    block.SetInt("_WhiteFocusOutline", 1);
    a->SetPropertyBlock(block);
    EXPECT_TRUE(a->HasPropertyBlock());
    EXPECT_FALSE(b->HasPropertyBlock());
    // Applying an empty block removes the override; it does not count as having one.
    a->SetPropertyBlock({});
    EXPECT_FALSE(a->HasPropertyBlock());
}

TEST_F(RenderComponents, CamerasLightsAndTheFlashlightRideTheirNodes) {
    Node* head = Node::Create("PlayerCamera");
    auto* cam = head->AddComponent<Camera>();
    Node* torchNode = Node::Create("Flashlight", head);
    auto* torch = torchNode->AddComponent<Light>();
    torch->SetType(LightType::Spot);
    Frames(1);
    EXPECT_EQ(Camera::main(), cam);
    // A texture id of 0 means the camera draws to the screen.
    EXPECT_EQ(cam->targetTexture(), 0u);

    head->SetPosition({1, 1.6f, -4});
    // A quarter turn about y takes forward from +z to +x. The light is a child of the head, so its
    // direction must follow.
    head->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    const LightDesc* l = server->GetLight(torch->id());
    EXPECT_FLOAT_EQ(l->pose.position.z, -4);
    Vector3 fwd = l->pose.rotation * Vector3::forward();
    EXPECT_NEAR(fwd.x, 1, 1e-4f);
    torchNode->SetActive(false);
    EXPECT_FALSE(server->GetLight(torch->id())->enabled);

    // A point 5 units along the view axis lands in the middle of the screen, with its distance in
    // z.
    Vector3 p = cam->WorldToScreenPoint(head->position() + head->forward() * 5);
    EXPECT_NEAR(p.x, server->ScreenWidth() / 2.0f, 1e-2f);
    EXPECT_NEAR(p.z, 5, 1e-3f);
}

TEST_F(RenderComponents, ParticleEmissionSwitchesAndHidingTheNodeHidesTheParticles) {
    Node* shower = Node::Create("Shower");
    auto* ps = shower->AddComponent<ParticleSystem>();
    Frames(10);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    Frames(120);  // well past any smoke lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Frames(10);
    EXPECT_GT(ps->particleCount(), 0);
    shower->SetActive(false);
    EXPECT_FALSE(ps->emitter()->visible);
}

// The night's one-off effects (a burnt item, a student vanishing, a farewell) are templates that
// emit for a while, stop, and remove themselves once the last particles have faded.
TEST_F(RenderComponents, EffectTemplatesEmitThenStopAndRemoveThemselves) {
    Resources::SetRoot(WENDRY_DATA_DIR);
    for (const char* path : {"Fx/Fire", "Fx/Smoke", "Fx/Smoke2"}) {
        // The handle turns false once the node is destroyed, so it can be tested after the effect
        // has removed itself.
        Handle<Node> fx(Resources::Instantiate(path, nullptr, {1, 0, 2}));
        ASSERT_TRUE(fx) << path;
        auto* ps = fx->GetComponent<ParticleSystem>();
        auto* life = fx->GetComponent<EffectLifetime>();
        ASSERT_TRUE(ps && life) << path;
        // Timings come from the template, so the frame counts below follow its data.
        const float emitFor = life->emitFor, lifetime = life->lifetime;
        Frames(4);
        EXPECT_GT(ps->particleCount(), 0) << path;
        // An emitFor of 1 gives about 20 frames plus one. With the four already run, emission is
        // over but the node must still be there.
        Frames(static_cast<int>(emitFor / 0.05f) + 1);
        ASSERT_TRUE(fx) << path << " went while still emitting";
        EXPECT_FALSE(ps->isEmitting()) << path;
        EXPECT_GT(ps->particleCount(), 0)
            << path << " cut off its particles instead of letting them fade";
        // Runs out the rest of the lifetime, with two spare frames for rounding and the removal
        // itself.
        Frames(static_cast<int>((lifetime - emitFor) / 0.05f) + 2);
        EXPECT_FALSE(fx) << path << " is still there";
    }
}

TEST_F(RenderComponents, EffectLifetimeShorterThanItsEmissionIsReported) {
    Handle<Node> n(Node::Create("Puff"));
    auto* life = n->AddComponent<EffectLifetime>();
    // Set before the first frame, which is where the pair is checked and reported.
    life->emitFor = 2;
    life->lifetime = 1;
    // Earlier lines are dropped so that a match must come from this component.
    Log::ClearLines();
    Frames(1);
    EXPECT_TRUE(
        Log::Contains("Puff: EffectLifetime needs 0 <= emitFor <= lifetime", LogLevel::Error));
    // Together with the first frame this makes 42 frames, or 2.1 seconds: past the emission of 2,
    // which outlasts the lifetime of 1.
    Frames(41);  // it still goes, after its emission
    EXPECT_FALSE(n);
}

}  // namespace
