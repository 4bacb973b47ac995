/*
 * Scalar float helpers for clamping, blending, angle wrapping and rounding; the angle helpers work
 * in degrees, and DeltaAngle depends on the range that Repeat360 returns.
 */
#pragma once
#include <cmath>

namespace engine {

// Scalar helpers shared by the vector types.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Landing exactly on target lets repeated calls settle instead of stepping back and forth
        // across it.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    // Wraps into [0, 360).
    static float Repeat360(float deg) {
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above, so it is
        // brought back to 0.
        if (r >= 360.0f) r -= 360.0f;
        return r;
    }
    // Shortest signed difference target - cur in (-180, 180].
    static float DeltaAngle(float cur, float target) {
        float d = Repeat360(target - cur);
        // From 10 to 350 the wrapped difference is 340, which becomes -20.
        return d > 180.0f ? d - 360.0f : d;
    }
    static int RoundToInt(float v) {
        return static_cast<int>(std::nearbyint(v));
    }  // halves to even
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static bool Approximately(float a, float b) {
        // The 1e-37 floor keeps the strict comparison true for two zeros.
        return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-37f);
    }
};

}  // namespace engine
