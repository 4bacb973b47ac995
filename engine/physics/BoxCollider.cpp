/*
 * Implements a box for ray casts, closest points, navmesh triangles and Bullet. Every query works
 * in the shape's own frame, where the box is centred on the origin and aligned to the axes, and
 * takes its dimensions from HalfExtents, so all of them agree on the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
const bool kRegistered = TypeRegistry::Component<BoxCollider>("BoxCollider")
                             .Field("center", &BoxCollider::center)
                             .Field("size", &BoxCollider::size)
                             .Done();
}

// The absolute value keeps the extents non-negative: size -2 at scale 3 gives 3.
Vector3 BoxCollider::HalfExtents(Vector3 scale) const {
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
            std::fabs(size.z * scale.z) * 0.5f};
}

// A point inside comes back unchanged, which Collider::Contains needs for its exact comparison.
Vector3 BoxCollider::LocalClosestPoint(Vector3 local, Vector3 scale) const {
    const Vector3 h = HalfExtents(scale);
    return {Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y),
            Mathf::Clamp(local.z, -h.z, h.z)};
}

// Clips the ray against the three pairs of faces: it is inside the box between the last entry and
// the first exit. With half extents of 1, a ray from (-3, 0, 0) along +x has t1 = 2 and t2 = 4, so
// it hits at 2 with normal (-1, 0, 0).
bool BoxCollider::LocalRaycast(Vector3 o, Vector3 d, float maxT, Vector3 scale, float& t,
                               Vector3& normal) const {
    const Vector3 h = HalfExtents(scale);
    float enter = -std::numeric_limits<float>::infinity(),
          leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by almost zero; it either misses or is not
        // limited by this axis.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // Starting inside (or on the surface) is no hit.
    if (axis < 0 || enter <= 0 || enter > maxT) return false;
    t = enter;
    normal = Vector3::zero();
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

void BoxCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                                 std::vector<int>& indices) const {
    BoxTriangles(HalfExtents(scale), vertices, indices);
}

// The centre is left out because it moves the frame's origin, not the shape.
void BoxCollider::ShapeKey(std::vector<float>& key) const {
    key.push_back(size.x);
    key.push_back(size.y);
    key.push_back(size.z);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    const Vector3 h = HalfExtents(scale);
    return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}

}  // namespace engine
