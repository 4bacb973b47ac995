/*
 * Gives the sphere its closest point, baked triangles and Bullet shape, all sized by ScaledRadius
 * so they agree. Its constant registers the type and its two fields with TypeRegistry during
 * static initialisation.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace engine {

namespace {
const bool kRegistered = TypeRegistry::Component<SphereCollider>("SphereCollider")
                             .Field("center", &SphereCollider::center)
                             .Field("radius", &SphereCollider::radius)
                             .Done();
}

float SphereCollider::ScaledRadius(Vector3 scale) const {
    return std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
}

Vector3 SphereCollider::LocalClosestPoint(Vector3 local, Vector3 scale) const {
    const float r = ScaledRadius(scale);
    const float d = local.magnitude();
    // A point inside comes back unchanged, so a zero distance is not divided by when r is zero or
    // more. With r 2, (4, 0, 0) becomes (2, 0, 0).
    return d <= r ? local : local * (r / d);
}

void SphereCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) const {
    const float r = ScaledRadius(scale);
    BoxTriangles({r, r, r}, vertices, indices);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

}  // namespace engine
