#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game. Same seed, same draws on every platform.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // Integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends possible.
    static float Range(float min, float max);
    // Float in [0, 1], both ends possible.
    static float Value();
    // Float in [min, max), the upper end excluded.
    static float RangeExclusive(float min, float max);
    static std::uint32_t NextU32();
};

}  // namespace engine
