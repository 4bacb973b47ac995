#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest axis of the node's scale. Bakes into the navmesh as its bounding box.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

protected:
    Vector3 LocalCenter() const override { return center; }
    Vector3 LocalClosestPoint(Vector3 local, Vector3 scale) const override;
    bool LocalRaycast(Vector3 o, Vector3 d, float maxT, Vector3 scale, float& t,
                      Vector3& normal) const override {
        return RaySphere(o, d, Vector3::zero(), ScaledRadius(scale), maxT, t, normal);
    }
    void LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    void ShapeKey(std::vector<float>& key) const override { key.push_back(radius); }
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    float ScaledRadius(Vector3 scale) const;
};

}  // namespace engine
