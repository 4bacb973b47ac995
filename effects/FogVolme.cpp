/*
 * Feeds the full-screen fog pass from the live fog volumes. Enabling or disabling a volume adds it
 * to or takes it from SceneRenderer's list, and one shared frame hook blends that list and writes
 * the result into the pass material.
 */
#include "effects/FogVolme.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"

const bool FogVolme::registered_ = engine::TypeRegistry::Component<FogVolme>("FogVolme")
                                       .Field("intensity", &FogVolme::intensity)
                                       .Field("fogColor", &FogVolme::fogColor)
                                       .Field("distance", &FogVolme::distance)
                                       .Done();

void FogVolme::Awake() {
    engine::SceneRenderer::EnsureHook();
    // A function-local static is initialised once, so the hook is added a single time however many
    // volumes wake.
    static const bool hooked = [] {
        engine::SceneRenderer::AddFrameHook(ApplyToPass);
        return true;
    }();
    (void)hooked;
}
void FogVolme::OnEnable() { engine::SceneRenderer::Add(this); }
void FogVolme::OnDisable() { engine::SceneRenderer::Remove(this); }
void FogVolme::OnDestroy() { engine::SceneRenderer::Remove(this); }

FogVolme::Blend FogVolme::Blended() {
    Blend b;
    // Each active volume replaces all three values, with no mixing: intensities 0.4 then 0.2 give
    // 0.2.
    for (const FogVolme* v : engine::SceneRenderer::Live<FogVolme>()) {
        if (!v->IsActive()) continue;
        b.intensity = v->intensity;
        b.fogColor = v->fogColor;
        b.distance = v->distance;
    }
    return b;
}

void FogVolme::ApplyToPass() {
    engine::RenderServer* s = engine::RenderServer::Current();
    if (!s) return;
    // Once the material exists this goes on even without volumes, so the default intensity 0
    // overwrites the last fog instead of leaving it on screen.
    if (!s->FindMaterial(kPassMaterial) && engine::SceneRenderer::Live<FogVolme>().empty())
        return;  // no fog anywhere
    // Fog first: the screen looks are applied over the fogged scene.
    std::uint32_t id = s->ScreenPassMaterial(kPassMaterial, "Screen/Fog", 0);
    const Blend b = Blended();
    engine::Material* m = s->GetMaterial(id);
    m->SetColor("_FogColor", b.fogColor);
    m->SetFloat("_FogIntensity", b.intensity);
    m->SetFloat("_FogDistance", b.distance);
}
