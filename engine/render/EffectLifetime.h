#pragma once
// A one-off effect (a fire, a puff of smoke) authored as a template: its particle systems emit
// for emitFor seconds, and the whole node goes once lifetime has passed, so the last particles
// can fade out first. It counts game time, so a run without a screen loses its effects alike.
#include "engine/core/Behaviour.h"

namespace engine {

class EffectLifetime : public Behaviour {
public:
    float emitFor = 1;   // seconds
    float lifetime = 3;  // seconds, from the start; at least emitFor

    void Start() override;
    void Update() override;

private:
    float age_ = 0;
    bool emitting_ = true;
    static const bool registered_;
};

}  // namespace engine
