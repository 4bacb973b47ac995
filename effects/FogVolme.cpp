#include "engine/render/FogVolme.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

const bool FogVolme::registered_ = TypeRegistry::Component<FogVolme>("FogVolme")
                                       .Field("intensity", &FogVolme::intensity)
                                       .Field("fogColor", &FogVolme::fogColor)
                                       .Field("distance", &FogVolme::distance)
                                       .Done();

void FogVolme::Awake() { SceneRenderer::EnsureHook(); }
void FogVolme::OnEnable() { SceneRenderer::Add(this); }
void FogVolme::OnDisable() { SceneRenderer::Remove(this); }
void FogVolme::OnDestroy() { SceneRenderer::Remove(this); }

FogVolme::Blend FogVolme::Blended() {
    Blend b;
    for (const FogVolme* v : SceneRenderer::Live<FogVolme>()) {
        if (!v->IsActive()) continue;
        b.intensity = v->intensity;
        b.fogColor = v->fogColor;
        b.distance = v->distance;
    }
    return b;
}

void FogVolme::ApplyToPass() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    if (!s->FindMaterial(kPassMaterial) && SceneRenderer::Live<FogVolme>().empty())
        return;  // no fog anywhere
    // Fog first: the screen looks are applied over the fogged scene.
    std::uint32_t id = s->ScreenPassMaterial(kPassMaterial, "Screen/Fog", 0);
    const Blend b = Blended();
    Material* m = s->GetMaterial(id);
    m->SetColor("_FogColor", b.fogColor);
    m->SetFloat("_FogIntensity", b.intensity);
    m->SetFloat("_FogDistance", b.distance);
}

}  // namespace engine
