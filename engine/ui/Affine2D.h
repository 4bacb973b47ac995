#pragma once
// 2D affine transform for rect transforms: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include "engine/math/Vector2.h"

namespace engine::ui {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D RotateDegrees(float degrees);
    // Translate, then rotate, then scale, applied to a point in that reverse order.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s);

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // False (and identity) when the transform is degenerate, e.g. a zero scale.
    bool Inverse(Affine2D& out) const;
    Affine2D operator*(const Affine2D& o) const;  // this after o
};

}  // namespace engine::ui
