/*
 * Builds, combines and blends rotations stored as unit quaternions. Euler and the half-turn case
 * of FromToRotation go through AngleAxis, LookRotation goes through a matrix basis, and
 * RotateTowards turns an angle limit into a Slerp fraction. The operators assume unit length and
 * do not check it, so the builders that could drift normalize their result. Input without a usable
 * direction mostly ends in the identity instead of a division by zero.
 */
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // normalized returns zero for an axis too short to have a direction, and that becomes no
    // rotation. Otherwise 90 degrees about +y gives sin and cos of 45 degrees: (0, 0.707, 0,
    // 0.707).
    if (n.sqrMagnitude() == 0) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    // The rightmost factor acts on a vector first. eulerAngles takes this exact product apart, so
    // the two must change together.
    return AngleAxis(yaw, Vector3::up()) * AngleAxis(pitch, Vector3::right()) *
           AngleAxis(roll, Vector3::forward());
}

// Hamilton product: the result applies o first and then this rotation, so swapping the operands
// changes the outcome.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < 1e-8f) return identity();
    return {x / m, y / m, z / m, w / m};
}

static Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch first solves for a component whose magnitude is at least about 0.5, so the
    // division by s, four times that component, stays well conditioned. For the identity basis the
    // trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // Also reached when up is zero, since the cross product vanishes then too.
    if (r.sqrMagnitude() == 0) {
        // Looking straight along up: any right vector will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f)
                .normalized();
        // r is already a unit vector perpendicular to f, so the double cross product returns r and
        // this line just flips its sign.
        r = Vector3::Cross(Vector3::Cross(f, r), f).normalized() * -1.0f;
        if (r.sqrMagnitude() == 0) r = Vector3::right();
    }
    // f and r are perpendicular unit vectors, so u needs no normalizing.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 1.0f - 1e-6f) return identity();
    // For opposite vectors the cross product gives no axis, so a half turn about some
    // perpendicular to a is used. Crossing with right fails when a lies along x, and up takes
    // over.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are the half-angle sine and cosine, both scaled by the same
    // factor, so normalizing replaces the trigonometry. +z to +x gives (0, 1, 0, 1) before
    // scaling, a 90 degree yaw.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations would divide by a sine close to 0 below, so they are blended linearly.
    // This also keeps a dot product rounded above 1 away from acos.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Guards the division below. With 90 degrees to go and a limit of 30, t is 1/3; a negative
    // limit is clamped to 0 by Slerp and leaves from in place.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for the yaw-pitch-roll decomposition.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sx);
    float yaw, roll;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. The other branch sets roll to 0 and gives the whole turn to yaw.
    if (std::fabs(sx) < 0.99999f) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {Mathf::Repeat360(pitch * Mathf::Rad2Deg), Mathf::Repeat360(yaw * Mathf::Rad2Deg),
            Mathf::Repeat360(roll * Mathf::Rad2Deg)};
}

std::string Quaternion::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", x, y, z, w);
    return buf;
}

}  // namespace engine
