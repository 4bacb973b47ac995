/*
 * Declares an axis-aligned box in its node's frame, which Collider places in the world through the
 * overrides below.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    // Full edge lengths before the node's scale; HalfExtents halves them and drops any sign.
    Vector3 size{1, 1, 1};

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
    Vector3 HalfExtents(Vector3 scale) const;
};

}  // namespace engine
