#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
const bool registered = TypeRegistry::Component<BoxCollider>("BoxCollider")
                            .Field("center", &BoxCollider::center)
                            .Field("size", &BoxCollider::size)
                            .Done();
}

Vector3 BoxCollider::HalfExtents(Vector3 scale) const {
    return {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f, std::fabs(size.z * scale.z) * 0.5f};
}

Vector3 BoxCollider::LocalClosestPoint(Vector3 local, Vector3 scale) const {
    const Vector3 h = HalfExtents(scale);
    return {Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y), Mathf::Clamp(local.z, -h.z, h.z)};
}

void BoxCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    BoxTriangles(HalfExtents(scale), vertices, indices);
}

void BoxCollider::ShapeKey(std::vector<float>& key) const { key.insert(key.end(), {size.x, size.y, size.z}); }

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    const Vector3 h = HalfExtents(scale);
    return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}

}  // namespace engine
