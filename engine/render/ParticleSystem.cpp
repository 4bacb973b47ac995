/*
 * Ties a scene node to a ParticleEmitter owned by the render server. Awake creates the emitter and
 * keeps only its id; later calls look it up again through the server and do nothing, or report
 * false or zero, when there is none. SyncAll copies the node's position and heading into the
 * emitters of live components.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

const bool ParticleSystem::registered_ = TypeRegistry::Component<ParticleSystem>("ParticleSystem")
                                             .Field("kind", &ParticleSystem::kind_)
                                             .Field("playOnAwake", &ParticleSystem::playOnAwake_)
                                             .Done();

// Reads kind_ and playOnAwake_ once, so later changes to them do not reach the emitter. Without a
// server id_ stays 0.
void ParticleSystem::Awake() {
    RenderServer* s = RenderServer::Current();
    if (!s) return;
    SceneRenderer::EnsureHook();
    static const std::pair<const char*, ParticleKind> kinds[] = {{"Fire", ParticleKind::Fire},
                                                                 {"Smoke", ParticleKind::Smoke},
                                                                 {"Water", ParticleKind::Water},
                                                                 {"Censer", ParticleKind::Censer}};
    // An unknown kind is logged but still gets an emitter, as Smoke.
    ParticleKind kind = ParticleKind::Smoke;
    bool known = false;
    for (const auto& [n, k] : kinds)
        if (kind_ == n) {
            kind = k;
            known = true;
        }
    if (!known)
        Log::Error(node()->Path() + ": ParticleSystem kind \"" + kind_ +
                   "\" is not Fire, Smoke, Water or Censer");
    id_ = s->CreateParticles(kind);
    ParticleEmitter* e = s->GetParticles(id_);
    e->emitting = playOnAwake_;
    // Starts hidden; OnEnable reveals it through Show(true).
    e->visible = false;
}

ParticleEmitter* ParticleSystem::emitter() const { return record(); }

void ParticleSystem::Play() {
    if (ParticleEmitter* e = emitter()) e->emitting = true;
}

void ParticleSystem::Stop() {
    if (ParticleEmitter* e = emitter()) e->emitting = false;
}

bool ParticleSystem::isEmitting() const {
    ParticleEmitter* e = emitter();
    return e && e->emitting;
}

int ParticleSystem::particleCount() const {
    ParticleEmitter* e = emitter();
    return e ? static_cast<int>(e->Particles().size()) : 0;
}

// Affects drawing only: the server goes on updating a hidden emitter, so its particles still age
// and new ones still appear.
void ParticleSystem::Show(bool shown) {
    if (ParticleEmitter* e = emitter()) e->visible = shown;
}

void ParticleSystem::SyncAll() {
    ForEachLive([](ParticleSystem* p) {
        ParticleEmitter* e = p->emitter();
        if (!e) return;
        e->position = p->node()->position();
        // Water leaves along the node's down axis, the other kinds along its up axis, so turning
        // the node aims the stream.
        e->direction = e->Kind() == ParticleKind::Water ? -p->node()->up() : p->node()->up();
    });
}

}  // namespace engine
