#pragma once
// A CPU particle system: fire, smoke, shower water and censer smoke. Emission can stop while the
// living particles fade out, as a tap turned off still drips.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ShaderCatalog.h"

namespace engine {

enum class ParticleKind { Fire, Smoke, Water, Censer };

class ParticleEmitter {
public:
    struct Particle {
        Vector3 position, velocity;
        float age = 0, life = 1, size = 0.1f;
    };

    explicit ParticleEmitter(ParticleKind kind, std::uint32_t seed = 1);

    ParticleKind Kind() const { return kind_; }
    Vector3 position;
    Vector3 direction{0, 1, 0};  // where particles head (water falls along it)
    bool emitting = true;
    bool visible = true;
    float rate;      // particles per second
    float lifetime;  // seconds
    float size;      // start size in world units
    float speed;
    Color color;
    BlendMode blend;

    void Update(float dt);
    const std::vector<Particle>& Particles() const { return particles_; }
    // The colour of a particle at its age: each kind has its own fade.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

private:
    float Random01();
    ParticleKind kind_;
    std::uint32_t state_;
    float carry_ = 0;  // fractional particles owed from earlier frames
    std::vector<Particle> particles_;
};

}  // namespace engine
