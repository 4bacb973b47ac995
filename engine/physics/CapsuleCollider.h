#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Height is the full length including both caps, along direction (0 x, 1 y, 2 z). Bakes into the
// navmesh as its bounding box.
class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    Vector3 LocalCenter() const override { return center; }
    Vector3 LocalClosestPoint(Vector3 local, Vector3 scale) const override;
    bool LocalRaycast(Vector3 o, Vector3 d, float maxT, Vector3 scale, float& t,
                      Vector3& normal) const override;
    void LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    // Scaled radius and half length of the inner segment.
    void Dimensions(Vector3 scale, float& r, float& halfSegment) const;
    int Axis() const { return direction >= 0 && direction <= 2 ? direction : 1; }
};

}  // namespace engine
