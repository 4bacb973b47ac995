#pragma once
// Particles emitted from its node. Stop() ends emission while living particles fade; hiding the
// node hides them all. Templates author it as {"type": "ParticleSystem", "kind": "Fire",
// "playOnAwake": true} with kind Fire, Smoke, Water or Censer.
#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/RenderComponent.h"

namespace engine {

class ParticleEmitter;

class ParticleSystem : public RenderComponent<ParticleSystem, &RenderServer::DestroyParticles,
                                              &RenderServer::GetParticles> {
public:
    explicit ParticleSystem(std::string kind = "Smoke") : kind_(std::move(kind)) {}

    void Play();  // emission on
    void Stop();  // emission off
    bool isEmitting() const;
    int particleCount() const;
    ParticleEmitter* emitter() const;

    void Awake() override;
    static void SyncAll();

private:
    void Show(bool shown) override;
    std::string kind_;
    bool playOnAwake_ = true;
    static const bool registered_;
};

}  // namespace engine
