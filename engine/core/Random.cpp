/*
 * Holds one shared generator state, seeded with 0 on first use, and maps its 32-bit draws to
 * integers and floats. Float calls consume one draw each, but the integer Range consumes none when
 * its interval is empty, which matters for repeatable sequences.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro128** with a splitmix64 seeding: small, fast, fully specified.
struct RandomState {
    std::uint32_t s[4];
    std::uint64_t seed = 0;
};
void SeedState(RandomState& st, std::uint64_t seed) {
    st.seed = seed;
    std::uint64_t z = seed;
    for (auto& w : st.s) {
        // Advancing z for each word gives even seed 0 a nonzero state; an all-zero state would
        // never leave zero.
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        w = static_cast<std::uint32_t>(x ^ (x >> 31));
    }
}
RandomState& State() {
    static RandomState st = [] {
        RandomState r;
        SeedState(r, 0);
        return r;
    }();
    return st;
}
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) { SeedState(State(), seed); }

std::uint64_t Random::CurrentSeed() { return State().seed; }

std::uint32_t Random::NextU32() {
    auto& s = State().s;
    std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening to 64 bits keeps max - min from overflowing int. The high half of draw times span
    // lies in [0, span): a draw of 2^31 with span 10 gives 5.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t r = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps reaches both 0 and 1 exactly.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

float Random::RangeExclusive(float min, float max) {
    float r = min + (max - min) * (static_cast<float>(NextU32() >> 8) / 16777216.0f);
    return r < max ? r : min;  // guard the rounding of large spans
}

}  // namespace engine
