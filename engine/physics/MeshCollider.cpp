/*
 * Implements a triangle mesh collider. Validate guards the closest-point query, the bake and the
 * Bullet shape, so bad indices are not followed into the vertex list. Scale is applied to the
 * vertices on each use, while the stored mesh stays unscaled. The revision, raised by SetMesh,
 * feeds ShapeKey so that a replaced mesh changes the key.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {

const bool kRegistered = TypeRegistry::Component<MeshCollider>("MeshCollider")
                             .Field("vertices", &MeshCollider::vertices)
                             .Field("triangles", &MeshCollider::triangles)
                             .Done();

// The triangle store lives as long as the shape that reads it, and is filled before the shape
// reads its bounds.
struct MeshStore {
    // Takes three corners per triangle and ignores an incomplete group at the end.
    explicit MeshStore(const std::vector<btVector3>& corners) {
        for (size_t i = 0; i + 2 < corners.size(); i += 3)
            mesh.addTriangle(corners[i], corners[i + 1], corners[i + 2]);
    }
    btTriangleMesh mesh;
};
// Bases are built in the order listed and destroyed in reverse, so MeshStore must come first: the
// Bullet shape reads the triangles in its constructor and keeps a pointer to them.
struct OwnedMeshShape : MeshStore, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(const std::vector<btVector3>& corners)
        : MeshStore(corners), btBvhTriangleMeshShape(&mesh, true, true) {}
};

// Tests in turn whether a corner or an edge is nearest, and only then the face. With a = (0, 0,
// 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -1, 0), d1 = 4, d3 = -12 and vc = -64, so edge ab
// gives a + ab * 4/16 = (1, 0, 0).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The point projects inside the face, and the three areas become weights. For the same
    // triangle and p = (1, 1, 5), va = 128 and vb = vc = 64, which gives (1, 1, 0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

// Takes the data without checking it; faults show up when Validate runs. The new revision changes
// the key even if both counts stay the same.
void MeshCollider::SetMesh(std::vector<Vector3> verts, std::vector<int> tris) {
    vertices = std::move(verts);
    triangles = std::move(tris);
    ++revision_;
}

// An empty result means the mesh is usable, and a mesh without triangles passes. Every index is
// scanned on each call, so the cost grows with the mesh.
std::string MeshCollider::Validate() const {
    if (triangles.size() % 3 != 0)
        return "triangle index count " + std::to_string(triangles.size()) +
               " is not a multiple of 3";
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size()))
            return "triangle index " + std::to_string(i) + " outside " +
                   std::to_string(vertices.size()) + " vertices";
    return {};
}

Vector3 MeshCollider::LocalClosestPoint(Vector3 local, Vector3 scale) const {
    // Without usable triangles the query point itself is returned.
    if (!Validate().empty() || triangles.empty()) return local;
    Vector3 best = local;
    float bestD = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t < triangles.size(); t += 3) {
        // Corners are scaled before measuring, because under uneven scale the nearest triangle can
        // be a different one.
        const Vector3 q = ClosestOnTriangle(local, Vector3::Scale(vertices[triangles[t]], scale),
                                            Vector3::Scale(vertices[triangles[t + 1]], scale),
                                            Vector3::Scale(vertices[triangles[t + 2]], scale));
        const float d = (q - local).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

void MeshCollider::LocalTriangles(Vector3 scale, std::vector<Vector3>& verts,
                                  std::vector<int>& indices) const {
    if (!Validate().empty()) return;
    // With 8 vertices already present, triangle 0, 1, 2 becomes 8, 9, 10 and 8, 10, 9.
    const int base = static_cast<int>(verts.size());
    for (const Vector3& v : vertices) verts.push_back(Vector3::Scale(v, scale));
    // Authored winding is not trusted: each triangle goes out facing both ways.
    for (size_t t = 0; t < triangles.size(); t += 3)
        indices.insert(indices.end(),
                       {base + triangles[t], base + triangles[t + 1], base + triangles[t + 2],
                        base + triangles[t], base + triangles[t + 2], base + triangles[t + 1]});
}

void MeshCollider::ShapeKey(std::vector<float>& key) const {
    key.push_back(static_cast<float>(revision_));
    key.push_back(static_cast<float>(vertices.size()));
    key.push_back(static_cast<float>(triangles.size()));
}

// A faulty mesh logs its reason and an empty one stays silent; both return an empty shape rather
// than null.
std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(Vector3 scale) const {
    if (std::string fault = Validate(); !fault.empty()) {
        Log::Error("MeshCollider on \"" + GetName() + "\": " + fault);
        return std::make_unique<btEmptyShape>();
    }
    if (triangles.empty()) return std::make_unique<btEmptyShape>();
    std::vector<btVector3> corners;
    for (int i : triangles) {
        const Vector3 v = Vector3::Scale(vertices[i], scale);
        corners.emplace_back(v.x, v.y, v.z);
    }
    // The triangle store copies the corners, so the local list may go out of scope.
    return std::make_unique<OwnedMeshShape>(corners);
}

}  // namespace engine
