/*
 * Ages an effect by game time, stops its particle systems at emitFor and destroys its node at
 * lifetime.
 */
#include "engine/render/EffectLifetime.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

const bool EffectLifetime::registered_ = TypeRegistry::Component<EffectLifetime>("EffectLifetime")
                                             .Field("emitFor", &EffectLifetime::emitFor)
                                             .Field("lifetime", &EffectLifetime::lifetime)
                                             .Done();

void EffectLifetime::Start() {
    if (emitFor < 0 || lifetime < emitFor) {
        Log::Error(node()->Path() +
                   ": EffectLifetime needs 0 <= emitFor <= lifetime, not emitFor " +
                   std::to_string(emitFor) + " and lifetime " + std::to_string(lifetime));
        // The order matters, since lifetime is raised to the corrected emitFor: -1 and -2 become 0
        // and 0.
        emitFor = std::max(emitFor, 0.0f);
        lifetime = std::max(lifetime, emitFor);
    }
}

void EffectLifetime::Update() {
    age_ += Time::deltaTime();
    // emitting_ makes the stop happen once. A long frame may pass both limits, and then the stop
    // and the destruction fall in the same Update.
    if (emitting_ && age_ >= emitFor) {
        for (ParticleSystem* p : node()->GetComponentsInChildren<ParticleSystem>(true)) p->Stop();
        emitting_ = false;
    }
    if (age_ >= lifetime) Object::Destroy(node());
}

}  // namespace engine
