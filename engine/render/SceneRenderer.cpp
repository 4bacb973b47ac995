#include "engine/render/SceneRenderer.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void SceneRenderer::EnsureHook() {
    static const bool hooked = [] {
        // Late in the render phase, so the UI has handed over its overlay for this frame.
        Runtime::Get().AddHook(
            FramePhase::Render, [] { Frame(Time::deltaTime()); }, 100);
        return true;
    }();
    (void)hooked;
}

namespace {

std::vector<std::function<void()>>& FrameHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

bool g_drawing = true;

}  // namespace

void SceneRenderer::SetDrawing(bool on) { g_drawing = on; }

void SceneRenderer::AddFrameHook(std::function<void()> fn) {
    FrameHooks().push_back(std::move(fn));
}

Pose SceneRenderer::WorldPose(const Node* node) {
    Pose p;
    if (!node) return p;
    p.position = node->position();
    p.rotation = node->rotation();
    p.scale = node->lossyScale();
    return p;
}

void SceneRenderer::Frame(float dt) {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    if (g_drawing && s->DrawsViews()) {
        MeshRenderer::SyncAll();
        Camera::SyncAll();
        Light::SyncAll();
    }
    ParticleSystem::
        SyncAll();  // emitters move with their nodes even unseen: emission is game state
    for (const auto& hook : FrameHooks()) hook();
    s->Update(dt);
    if (g_drawing) s->RenderFrame(s->ScreenWidth(), s->ScreenHeight());
}

}  // namespace engine
