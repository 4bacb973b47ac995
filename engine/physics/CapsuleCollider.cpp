#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
const bool registered = TypeRegistry::Component<CapsuleCollider>("CapsuleCollider")
                            .Field("center", &CapsuleCollider::center)
                            .Field("radius", &CapsuleCollider::radius)
                            .Field("height", &CapsuleCollider::height)
                            .Field("direction", &CapsuleCollider::direction)
                            .Done();
}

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
    return len <= r ? local : onAxis + d * (r / len);
}

void CapsuleCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    float r, h;
    Dimensions(scale, r, h);
    Vector3 half{r, r, r};
    half[Axis()] = h + r;
    BoxTriangles(half, vertices, indices);
}

void CapsuleCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {radius, height, static_cast<float>(Axis())});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    float r, h;
    Dimensions(scale, r, h);
    switch (Axis()) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, h * 2);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, h * 2);
        default: return std::make_unique<btCapsuleShape>(r, h * 2);
    }
}

}  // namespace engine
