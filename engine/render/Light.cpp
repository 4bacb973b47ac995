/*
 * Keeps a light's record in the render server in step with the component's fields. Awake creates
 * the record, and each setter stores its value and calls Push, which copies every field and the
 * node's world pose. SyncAll pushes the live lights again, which also picks up nodes that have
 * moved.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

const bool Light::registered_ = TypeRegistry::Component<Light>("Light")
                                    .Field("lightType", &Light::type_)
                                    .Field("color", &Light::color_)
                                    .Field("intensity", &Light::intensity_)
                                    .Field("range", &Light::range_)
                                    .Field("spotAngle", &Light::spotAngle_)
                                    .Done();

void Light::Awake() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    SceneRenderer::EnsureHook();
    // The authored number may be out of range, and Push casts it to LightType: 7 becomes 2.
    type_ = std::clamp(type_, 0, 2);
    LightDesc d;
    // Created dark; Push leaves this flag alone, so the light shines only after Show(true).
    d.enabled = false;
    id_ = s->CreateLight(d);
    Push();
}

void Light::Push() {
    LightDesc* d = record();
    if (!d) return;
    d->type = static_cast<LightType>(type_);
    d->color = color_;
    d->intensity = intensity_;
    d->range = range_;
    d->spotAngle = spotAngle_;
    d->pose = SceneRenderer::WorldPose(node());
}

void Light::Show(bool shown) {
    if (LightDesc* d = record()) d->enabled = shown;
}

void Light::SetIntensity(float v) {
    intensity_ = std::max(v, 0.0f);
    Push();
}

void Light::SetColor(Color c) {
    color_ = c;
    Push();
}

void Light::SetRange(float r) {
    range_ = std::max(r, 0.0f);
    Push();
}

void Light::SetSpotAngle(float degrees) {
    spotAngle_ = std::clamp(degrees, 1.0f, 179.0f);
    Push();
}

void Light::SetType(LightType t) {
    type_ = static_cast<int>(t);
    Push();
}

void Light::SyncAll() {
    ForEachLive([](Light* l) { l->Push(); });
}

}  // namespace engine
