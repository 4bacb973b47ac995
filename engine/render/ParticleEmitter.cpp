/*
 * Simulates one emitter's particles on the CPU and works out how each looks at its age. Update
 * first ages, moves and removes the living particles, then turns rate and elapsed time into new
 * ones at the emitter's current position, with random variation from Random01. ColorAt and SizeAt
 * change nothing: they derive the look from age divided by life whenever a particle is drawn.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A zero seed becomes 1 because the xorshift in Random01 maps zero to zero and would return 0
// forever.
ParticleEmitter::ParticleEmitter(ParticleKind kind, std::uint32_t seed)
    : kind_(kind), state_(seed ? seed : 1) {
    switch (kind) {
        case ParticleKind::Fire:
            rate = 40;
            lifetime = 0.8f;
            size = 0.25f;
            speed = 1.2f;
            color = {1.0f, 0.55f, 0.15f, 1};
            blend = BlendMode::Additive;
            break;
        case ParticleKind::Smoke:
            rate = 25;
            lifetime = 2.0f;
            size = 0.5f;
            speed = 0.8f;
            color = {0.45f, 0.45f, 0.48f, 0.6f};
            blend = BlendMode::Alpha;
            break;
        case ParticleKind::Water:
            direction = {0, -1, 0};
            rate = 120;
            lifetime = 0.9f;
            size = 0.04f;
            speed = 3.0f;
            color = {0.7f, 0.8f, 0.95f, 0.7f};
            blend = BlendMode::Alpha;
            break;
        case ParticleKind::Censer:
            rate = 8;
            lifetime = 4.0f;
            size = 0.15f;
            speed = 0.25f;
            color = {0.8f, 0.78f, 0.72f, 0.35f};
            blend = BlendMode::Alpha;
            break;
    }
}

float ParticleEmitter::Random01() {
    // Visual noise only: kept apart from the game's random source so drawing never shifts the game.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, which a float holds
    // exactly.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before the position does, so this step already moves at the new speed.
        if (kind_ == ParticleKind::Water) p.velocity.y -= 9.8f * dt;
        if (kind_ == ParticleKind::Censer)
            p.velocity.x += (Random01() - 0.5f) * 0.4f * dt;  // lazy drift
        p.position += p.velocity * dt;
    }
    // Removal comes before emission, so a new particle starts at age 0 and first moves on the next
    // Update.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!emitting) {
        carry_ = 0;
        return;
    }
    // Fractions carry over between frames: at rate 40 and dt 0.016 each frame owes 0.64, so the
    // second reaches 1.28, emits one particle and keeps 0.28.
    carry_ += rate * dt;
    const float spread = kind_ == ParticleKind::Water ? 0.08f : 0.25f;
    // Normalising keeps the length of direction from affecting speed; a zero vector falls back to
    // up.
    Vector3 dir = direction.magnitude() > 0 ? direction.normalized() : Vector3::up();
    while (carry_ >= 1) {
        carry_ -= 1;
        Particle p;
        // The same jitter shifts both position and velocity, so particles born off centre also
        // head outwards.
        Vector3 jitter{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f};
        p.position = position + jitter * (size * 0.5f);
        p.velocity = (dir + jitter * spread * 2.0f) * (speed * (0.7f + 0.6f * Random01()));
        p.life = lifetime * (0.7f + 0.6f * Random01());
        p.size = size * (0.8f + 0.4f * Random01());
        particles_.push_back(p);
    }
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    Color c = color;
    switch (kind_) {
        case ParticleKind::Fire:  // white-yellow core cooling to red
            // The target colour has alpha 0, so fire fades out as it reddens.
            c = Color::Lerp(color, {0.8f, 0.15f, 0.05f, 0}, t);
            break;
        case ParticleKind::Smoke:
        case ParticleKind::Censer:
            c.a = color.a * std::sin(t * 3.14159265f);  // fade in and out
            break;
        case ParticleKind::Water: c.a = color.a * (1 - t); break;
    }
    return c;
}

// Fire shrinks to 0.4 of its start size, smoke grows to 3 times and censer smoke to 4 times.
float ParticleEmitter::SizeAt(const Particle& p) const {
    float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    switch (kind_) {
        case ParticleKind::Fire: return p.size * (1 - 0.6f * t);
        case ParticleKind::Smoke: return p.size * (1 + 2 * t);
        case ParticleKind::Censer: return p.size * (1 + 3 * t);
        case ParticleKind::Water: return p.size;
    }
    return p.size;
}

}  // namespace engine
