/*
 * Implements a capsule as all points within a radius of an inner segment along one axis.
 * Dimensions turns the public fields and the scale into that radius and half segment, and the
 * queries, the bake outline and the Bullet shape all start from it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
const bool kRegistered = TypeRegistry::Component<CapsuleCollider>("CapsuleCollider")
                             .Field("center", &CapsuleCollider::center)
                             .Field("radius", &CapsuleCollider::radius)
                             .Field("height", &CapsuleCollider::height)
                             .Field("direction", &CapsuleCollider::direction)
                             .Done();
}

// The larger cross scale sets the radius, keeping the section round. Radius 0.5 and height 2 along
// y at scale (1, 3, 2) give r = 1 and halfSegment = 3 - 1 = 2. A height too short for its caps
// gives 0, a sphere.
void CapsuleCollider::Dimensions(Vector3 scale, float& r, float& halfSegment) const {
    const int a = Axis();
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    r = std::fabs(radius) * across;
    halfSegment = std::max(0.0f, std::fabs(height) * scale[a] * 0.5f - r);
}

Vector3 CapsuleCollider::LocalClosestPoint(Vector3 local, Vector3 scale) const {
    float r, h;
    Dimensions(scale, r, h);
    Vector3 onAxis;
    onAxis[Axis()] = Mathf::Clamp(local[Axis()], -h, h);
    const Vector3 d = local - onAxis;
    const float len = d.magnitude();
    // Returning local itself keeps inside points exact for Contains, and also avoids dividing by a
    // zero length on the axis.
    return len <= r ? local : onAxis + d * (r / len);
}

bool CapsuleCollider::LocalRaycast(Vector3 o, Vector3 d, float maxT, Vector3 scale, float& t,
                                   Vector3& normal) const {
    float r, h;
    Dimensions(scale, r, h);
    if (LocalClosestPoint(o, scale) == o) return false;  // starts inside
    const int a = Axis();
    bool found = false;
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    Vector3 op = o, dp = d;
    op[a] = 0;
    dp[a] = 0;
    // A quadratic for the ray with its axis part removed. A is near zero when the ray runs along
    // the axis, which leaves the hit to the caps. For r = 1 and a start 3 away heading straight
    // in, A = 1, B = -3, C = 8, so side = 2.
    const float A = dp.sqrMagnitude(), B = Vector3::Dot(op, dp), C = op.sqrMagnitude() - r * r;
    if (A > 1e-12f && B * B - A * C >= 0) {
        const float side = (-B - std::sqrt(B * B - A * C)) / A;
        const float along = o[a] + d[a] * side;
        if (side >= 0 && side <= maxT && along >= -h && along <= h) {
            t = side;
            normal = (op + dp * side) / r;
            found = true;
        }
    }
    // The caps: a sphere at each end of the inner segment.
    for (float end : {-h, h}) {
        Vector3 c;
        c[a] = end;
        float capT;
        Vector3 capN;
        // Passing the hit found so far as the limit makes the nearest one win.
        if (RaySphere(o, d, c, r, found ? t : maxT, capT, capN)) {
            t = capT;
            normal = capN;
            found = true;
        }
    }
    return found;
}

void CapsuleCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                                     std::vector<int>& indices) const {
    float r, h;
    Dimensions(scale, r, h);
    Vector3 half{r, r, r};
    half[Axis()] = h + r;
    BoxTriangles(half, vertices, indices);
}

void CapsuleCollider::ShapeKey(std::vector<float>& key) const {
    key.push_back(radius);
    key.push_back(height);
    // Uses the resolved axis, so changing one out-of-range direction for another causes no
    // rebuild.
    key.push_back(static_cast<float>(Axis()));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    float r, h;
    Dimensions(scale, r, h);
    switch (Axis()) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, h * 2);
        // Bullet's capsule height runs between the cap centres, so the caps are not added.
        case 2: return std::make_unique<btCapsuleShapeZ>(r, h * 2);
        default: return std::make_unique<btCapsuleShape>(r, h * 2);
    }
}

}  // namespace engine
