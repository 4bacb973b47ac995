#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// World-space triangle soup the navmesh is baked from, wound so that (b - a) x (c - a) points out
// of the solid. Walkable triangles turn into floor where they face up and are flat enough;
// blocking ones only cut the floor (walls, solid furniture, glass).
class NavMeshGeometry {
public:
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                      bool walkable);

    bool Empty() const { return areas_.empty(); }
    int TriangleCount() const { return static_cast<int>(areas_.size()); }
    const std::vector<float>& Vertices() const { return verts_; }
    const std::vector<int>& Triangles() const { return tris_; }
    // 1 for a walkable candidate, 0 for a blocker.
    const std::vector<unsigned char>& Walkable() const { return areas_; }
    Vector3 BoundsMin() const { return min_; }
    Vector3 BoundsMax() const { return max_; }

private:
    std::vector<float> verts_;
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
    Vector3 min_, max_;
};

}  // namespace engine
