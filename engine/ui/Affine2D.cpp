/*
 * Builds, combines and inverts 2D affine transforms held as two column vectors, (a, b) and (c, d),
 * plus a translation.
 */
#include "engine/ui/Affine2D.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::ui {

// Positive angles turn x towards y: 90 degrees takes (1, 0) to (0, 1).
Affine2D Affine2D::RotateDegrees(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine2D Affine2D::TRS(Vector2 t, float degrees, Vector2 s) {
    return Translate(t) * RotateDegrees(degrees) * Scale(s);
}

// The out argument must be a different object, because a to d are still read after out.a is
// written.
bool Affine2D::Inverse(Affine2D& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        out = Affine2D{};
        return false;
    }
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Undoes the translation by passing it through the inverted matrix and negating it.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

}  // namespace engine::ui
