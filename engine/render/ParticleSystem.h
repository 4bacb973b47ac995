#pragma once
// Particles emitted from its node. Stop() ends emission while living particles fade; hiding the
// node hides them all. Templates author it as {"type": "ParticleSystem", "kind": "Fire",
// "playOnAwake": true} with kind Fire, Smoke, Water or Censer.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class ParticleEmitter;

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;

    void Play();  // emission on
    void Stop();  // emission off
    bool isEmitting() const;
    int particleCount() const;
    ParticleEmitter* emitter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void SyncAll();

private:
    void Release();
    std::uint32_t id_ = 0;
    std::string kind_ = "Smoke";
    bool playOnAwake_ = true;
    static const bool registered_;
};

}  // namespace engine
