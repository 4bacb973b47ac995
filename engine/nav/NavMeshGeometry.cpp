/*
 * Gathers indexed meshes into one flat triangle soup, shifting each mesh's indices past the
 * vertices already stored, while the bounds grow and each triangle gets one area byte.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <stdexcept>
#include <string>

namespace engine {

void NavMeshGeometry::AddTriangles(const std::vector<Vector3>& vertices,
                                   const std::vector<int>& indices, bool walkable) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("navmesh geometry: index count " +
                                    std::to_string(indices.size()) + " is not a multiple of 3");
    // With 4 vertices stored verts_ holds 12 floats, so base is 4 and an incoming index 0 becomes
    // 4.
    const int base = static_cast<int>(verts_.size() / 3);
    // Indices are checked before anything is stored, so a throw leaves the soup unchanged.
    for (int i : indices)
        if (i < 0 || i >= static_cast<int>(vertices.size()))
            throw std::invalid_argument("navmesh geometry: index " + std::to_string(i) +
                                        " outside " + std::to_string(vertices.size()) +
                                        " vertices");
    for (const Vector3& v : vertices) {
        if (verts_.empty()) {
            min_ = max_ = v;
        } else {
            min_ = Vector3::Min(min_, v);
            max_ = Vector3::Max(max_, v);
        }
        verts_.insert(verts_.end(), {v.x, v.y, v.z});
    }
    for (size_t t = 0; t < indices.size(); t += 3) {
        tris_.insert(tris_.end(),
                     {base + indices[t], base + indices[t + 1], base + indices[t + 2]});
        areas_.push_back(walkable ? 1 : 0);
    }
}

}  // namespace engine
