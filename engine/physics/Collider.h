#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionShape;

namespace engine {

// A collision shape that follows its node's world pose (position, rotation and scale) for ray
// casts and closest points. While the component is disabled or its node inactive it is out of
// the world and gives no hits. Its layer is its node's; a node left on "Default" takes the nearest
// ancestor's non-default layer, so colliders on a prop's child parts report the prop's layer.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    int EffectiveLayer() const;
    // Nearest point of the shape to a world point; the point itself when it lies inside.
    Vector3 ClosestPoint(Vector3 point) const;
    // True when the point lies inside a convex shape (never for meshes).
    bool Contains(Vector3 point) const;
    // The shape's centre in world space.
    Vector3 WorldCenter() const;
    // The shape as world-space triangles wound outward, for baking the navmesh.
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    // The shape's frame: node pose with the local centre applied; dimensions scaled separately.
    struct Frame {
        Vector3 origin;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};  // absolute lossy scale
    };
    Frame CurrentFrame() const;

protected:
    virtual Vector3 LocalCenter() const { return {}; }
    // Closest point in the shape's frame, dimensions already scaled by `scale`.
    virtual Vector3 LocalClosestPoint(Vector3 local, Vector3 scale) const = 0;
    virtual bool Convex() const { return true; }
    // Ray from local point o along unit d, in the scaled shape's frame: the distance to the surface
    // and its outward normal. False beyond maxT, and for a ray that starts inside. Convex shapes only.
    virtual bool LocalRaycast(Vector3 o, Vector3 d, float maxT, Vector3 scale, float& t,
                              Vector3& normal) const = 0;
    // Triangles in the shape's frame, scaled, wound so that (b - a) x (c - a) points outward.
    virtual void LocalTriangles(Vector3 scale, std::vector<Vector3>& vertices,
                                std::vector<int>& indices) const = 0;
    // Appends numbers that, when changed, mean the shape must be rebuilt. One push_back at a time:
    // this runs for every collider twice a frame, and a list insert costs more than the check.
    virtual void ShapeKey(std::vector<float>& key) const = 0;
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;

    // Box triangles shared by the primitive shapes' bake outlines.
    static void BoxTriangles(Vector3 half, std::vector<Vector3>& vertices,
                             std::vector<int>& indices);
    // Ray against a sphere of radius r at c, from outside it.
    static bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT, float& t,
                          Vector3& normal);

private:
    friend class Physics;
    struct Body;
    std::unique_ptr<Body> body_;
};

}  // namespace engine
