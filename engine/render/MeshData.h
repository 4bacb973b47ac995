#pragma once
// Triangle meshes on the CPU side: the procedural primitives the game's looks are built from, and
// meshes described in JSON data.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct MeshVertex {
    float px = 0, py = 0, pz = 0;
    float nx = 0, ny = 1, nz = 0;
    float u = 0, v = 0;
};

class MeshData {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from outside (left-handed)
    // A closed surface is only ever seen from outside, so its inward faces are skipped. Open
    // shapes (quads, authored meshes unless they say "closed") are drawn from both sides.
    bool closed = false;

    // All primitives are centred on the origin. Tessellation is kept low: looks are built from
    // hundreds of small parts and a software rasteriser must still hold the frame rate.
    // `faces` picks which faces to build, one bit each for +x, -x, +y, -y, +z, -z (bit 0 first):
    // the eye sees at most three of them, so a box can be drawn with those alone.
    static constexpr unsigned kAllFaces = 0x3F;
    static MeshData Box(Vector3 size, unsigned faces = kAllFaces);
    static MeshData Cylinder(float radius, float height, int segments = 16);
    static MeshData Capsule(float radius, float height, int segments = 12, int rings = 3);
    static MeshData Sphere(float radius, int segments = 16, int rings = 8);
    static MeshData Quad(float width,
                         float height);  // in the x-y plane, facing -z (towards a default camera)

    // {"positions": [x,y,z,...], "normals": [...], "uvs": [u,v,...], "indices": [...], "closed": false};
    // normals, uvs and closed are optional. On failure returns false and says what is wrong in `error`.
    static bool FromJson(const std::string& text, MeshData& out, std::string& error);

    // Every index in range and whole triangles; false with the reason otherwise.
    bool Validate(std::string& error) const;

private:
    void AddVertex(Vector3 p, Vector3 n, float u, float v);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void ComputeNormals();
    // A surface of revolution around y: one ring per profile point (radius, height).
    void AddLathe(const std::vector<float>& radii, const std::vector<float>& heights, int segments);
};

}  // namespace engine
