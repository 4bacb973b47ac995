/*
 * Implements the 2D vector operations that need square roots, clamping or text formatting, with a
 * defined result for vectors too short to have a direction.
 */
#include "engine/math/Vector2.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sq = v.sqrMagnitude();
    // (3, 4) with a limit of 2 becomes (1.2, 1.6).
    if (sq > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

std::string Vector2::ToString() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", x, y);
    return buf;
}

}  // namespace engine
