/*
 * Implements the 3D vector operations, several of them layered: Lerp clamps and defers to
 * LerpUnclamped, SignedAngle adds a sign to Angle, and ProjectOnPlane subtracts Project. A change
 * to one of the base functions therefore reaches its dependants.
 */
#include "engine/math/Vector3.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector3::HorizontalDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float sq = d.sqrMagnitude();
    // The zero test avoids dividing by a zero distance below. The sign test stops a negative
    // maxDelta, which moves away from target, from counting as arrival once squared.
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    float dist = std::sqrt(sq);
    return cur + d / dist * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // Forward to right about up has a cross product along +y, so the angle is +90; swapping from
    // and to gives -90.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onto) {
    float sq = onto.sqrMagnitude();
    if (sq < std::numeric_limits<float>::epsilon()) return zero();
    // Dividing by the squared length means onto need not be a unit vector: (3, 4, 0) onto (2, 0,
    // 0) gives 1.5 times onto, (3, 0, 0).
    return onto * (Dot(v, onto) / sq);
}

// A zero normal projects to zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) { return v - Project(v, normal); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

}  // namespace engine
