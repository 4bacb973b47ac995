#pragma once
#include <string>

#include "engine/physics/Collider.h"

namespace engine {

// Triangles in the node's local space, hit from both sides and baked facing both ways. Rays that
// start inside a mesh are not filtered, since a mesh has no inside. Edit the arrays through SetMesh so the shape is rebuilt.
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    void SetMesh(std::vector<Vector3> verts, std::vector<int> tris);
    // Empty when the arrays form a valid triangle list, else what is wrong with them.
    std::string Validate() const;

protected:
    Vector3 LocalClosestPoint(Vector3 local, Vector3 scale) const override;
    bool Convex() const override { return false; }
    // Meshes are ray-tested by Bullet's triangle walk instead.
    bool LocalRaycast(Vector3, Vector3, float, Vector3, float&, Vector3&) const override {
        return false;
    }
    void LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                        std::vector<int>& indices) const override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    int revision_ = 0;
};

}  // namespace engine
