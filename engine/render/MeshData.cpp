/*
 * Builds indexed triangle meshes, either from formulas for basic shapes or from JSON text. The
 * round shapes share one routine that sweeps a profile around y with placeholder normals, and each
 * then overwrites them with its own. Triangles are wound so that the cross product of the edges
 * leaving their first corner points outwards, which is also how normals are derived for JSON
 * meshes that bring none. JSON input is checked and assembled in a local mesh that moves to the
 * caller at the very end, so a failed read leaves the caller's mesh unchanged.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void MeshData::AddVertex(Vector3 p, Vector3 n, float u, float v) {
    vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

// Each chosen face gets four vertices of its own, since neighbouring faces need different normals
// at a shared corner. Faces 0x15 sets bits 0, 2 and 4, so +x, +y and +z are built: 12 vertices and
// 18 indices.
MeshData MeshData::Box(Vector3 size, unsigned faces) {
    MeshData m;
    m.closed = true;
    Vector3 h = size * 0.5f;
    // Each face: its normal, and two axes spanning it so that (u x v) points along the normal.
    struct Face {
        Vector3 n, u, v;
    };
    const Face sides[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (int i = 0; i < 6; ++i) {
        if (!(faces >> i & 1u)) continue;
        const Face& f = sides[i];
        // Counted from the vertices present, not from i, because skipped faces add none.
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        Vector3 c = Vector3::Scale(f.n, h);
        Vector3 du = Vector3::Scale(f.u, h), dv = Vector3::Scale(f.v, h);
        m.AddVertex(c - du - dv, f.n, 0, 1);
        m.AddVertex(c + du - dv, f.n, 1, 1);
        m.AddVertex(c + du + dv, f.n, 1, 0);
        m.AddVertex(c - du + dv, f.n, 0, 0);
        m.AddTriangle(base, base + 2, base + 1);
        m.AddTriangle(base, base + 3, base + 2);
    }
    return m;
}

// Needs at least two profile points, as v divides by rings - 1, and a height for each radius.
// Heights must rise along the profile for the triangles to face outwards.
void MeshData::AddLathe(const std::vector<float>& radii, const std::vector<float>& heights,
                        int segments) {
    segments = std::max(segments, 3);
    auto base = static_cast<std::uint32_t>(vertices.size());
    const int rings = static_cast<int>(radii.size());
    for (int r = 0; r < rings; ++r) {
        // The last vertex of a ring repeats the first position with u = 1 instead of 0, so a
        // texture does not run backwards across the seam; 16 segments give 17 vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            Vector3 p{std::cos(a) * radii[r], heights[r], std::sin(a) * radii[r]};
            AddVertex(p, {0, 1, 0}, static_cast<float>(s) / segments,
                      1.0f - static_cast<float>(r) / (rings - 1));
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Next to a pole a cell is a single triangle: its other half would have no area.
            if (radii[r] > 0) AddTriangle(a, c, b);
            if (radii[r + 1] > 0) AddTriangle(b, c, d);
        }
    }
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
    MeshData m;
    m.closed = true;
    float h = height * 0.5f;
    // Side and caps as separate rings so the edges stay sharp under lighting.
    m.AddLathe({radius, radius}, {-h, h}, segments);
    // Must run before the caps are added, or it would overwrite their vertical normals too.
    for (MeshVertex& v : m.vertices) {
        Vector3 n = Vector3{v.px, 0, v.pz}.normalized();
        v.nx = n.x;
        v.ny = 0;
        v.nz = n.z;
    }
    // Caps repeat the rim positions because a vertex holds one normal. The winding flips with ny
    // so that both caps face outwards.
    auto addCap = [&](float y, float ny) {
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.AddVertex({0, y, 0}, {0, ny, 0}, 0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            m.AddVertex({std::cos(a) * radius, y, std::sin(a) * radius}, {0, ny, 0},
                        0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = centre + 1 + s, b = a + 1;
            if (ny > 0)
                m.AddTriangle(centre, b, a);
            else
                m.AddTriangle(centre, a, b);
        }
    };
    addCap(h, 1);
    addCap(-h, -1);
    return m;
}

// With 16 segments and 8 rings there are 9 profile points, so 9 x 17 = 153 vertices, and 224
// triangles: 8 x 16 x 2 less the 32 dropped at the poles.
MeshData MeshData::Sphere(float radius, int segments, int rings) {
    MeshData m;
    m.closed = true;
    // With a single ring both profile points would be poles and no triangle would be left.
    rings = std::max(rings, 2);
    std::vector<float> radii, heights;
    for (int r = 0; r <= rings; ++r) {
        float a = kPi * r / rings;  // from the bottom pole to the top
        // Poles get an exact 0: the sine of a rounded pi may miss it, and AddLathe tests the
        // radius against 0 to drop flat triangles.
        radii.push_back(r == 0 || r == rings ? 0.0f : std::sin(a) * radius);
        heights.push_back(-std::cos(a) * radius);
    }
    m.AddLathe(radii, heights, segments);
    for (MeshVertex& v : m.vertices) {
        Vector3 n = Vector3{v.px, v.py, v.pz}.normalized();
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
    }
    return m;
}

MeshData MeshData::Capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    m.closed = true;
    rings = std::max(rings, 1);  // one ring an end makes pointed ends, enough for a few pixels
    // Height includes both round ends. Radius 0.5 and height 2 give half = 0.5, so the profile
    // runs from -1 to 1. A height below the diameter is clamped to 0 here and yields a sphere 2 x
    // radius tall.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<float> radii, heights;
    std::vector<float> centres;
    for (int r = 0; r <= rings; ++r) {  // bottom hemisphere
        float a = 0.5f * kPi * r / rings;
        radii.push_back(r == 0 ? 0.0f : std::sin(a) * radius);
        heights.push_back(-half - std::cos(a) * radius);
        centres.push_back(-half);
    }
    // The equator is stored once per hemisphere; the band between those two rings forms the
    // straight side.
    for (int r = 0; r <= rings; ++r) {  // top hemisphere
        float a = 0.5f * kPi + 0.5f * kPi * r / rings;
        radii.push_back(r == rings ? 0.0f : std::sin(a) * radius);
        heights.push_back(half - std::cos(a) * radius);
        centres.push_back(half);
    }
    m.AddLathe(radii, heights, segments);
    const int stride = segments + 1;
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        MeshVertex& v = m.vertices[i];
        // Normals point away from the centre of the vertex's own hemisphere. By default a ring has
        // 13 vertices, so vertex 52 is in ring 4, the top equator, and its normal is horizontal.
        Vector3 n = Vector3{v.px, v.py - centres[i / stride], v.pz}.normalized();
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
    }
    return m;
}

MeshData MeshData::Quad(float width, float height) {
    MeshData m;
    float w = width * 0.5f, h = height * 0.5f;
    Vector3 n{0, 0, -1};
    m.AddVertex({-w, -h, 0}, n, 0, 1);
    m.AddVertex({w, -h, 0}, n, 1, 1);
    m.AddVertex({w, h, 0}, n, 1, 0);
    m.AddVertex({-w, h, 0}, n, 0, 0);
    m.AddTriangle(0, 2, 1);
    m.AddTriangle(0, 3, 2);
    return m;
}

void MeshData::ComputeNormals() {
    std::vector<Vector3> acc(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        Vector3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the sum.
        Vector3 n = Vector3::Cross(pb - pa, pc - pa);
        for (int k = 0; k < 3; ++k) acc[indices[i + k]] = acc[indices[i + k]] + n;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // A vertex used by no triangle, or only by flat ones, has a zero sum that gives no
        // direction, so it points up.
        Vector3 n = acc[i].magnitude() > 0 ? acc[i].normalized() : Vector3::up();
        vertices[i].nx = n.x;
        vertices[i].ny = n.y;
        vertices[i].nz = n.z;
    }
}

bool MeshData::Validate(std::string& error) const {
    if (indices.size() % 3 != 0) {
        error = "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            error = "index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                    " is past the last vertex (" + std::to_string(vertices.size()) + " vertices)";
            return false;
        }
    }
    return true;
}

bool MeshData::FromJson(const std::string& text, MeshData& out, std::string& error) {
    // The last argument turns off exceptions; bad syntax comes back as a discarded value, tested
    // below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "mesh is not a JSON object";
        return false;
    }
    // Appends the array under key to dst as flat floats. A missing optional key succeeds with dst
    // empty, so the code below treats an empty array and an absent one alike.
    auto numbers = [&](const char* key, std::size_t per, bool required, std::vector<float>& dst) {
        if (!doc.contains(key)) {
            if (required) error = std::string("mesh has no \"") + key + "\"";
            return !required;
        }
        const auto& arr = doc[key];
        if (!arr.is_array() || arr.size() % per != 0) {
            error = std::string("\"") + key + "\" must be an array of " + std::to_string(per) +
                    "-number groups";
            return false;
        }
        for (const auto& x : arr) {
            if (!x.is_number()) {
                error = std::string("\"") + key + "\" holds a value that is not a number";
                return false;
            }
            dst.push_back(x.get<float>());
        }
        return true;
    };
    std::vector<float> pos, nrm, uv, idx;
    if (!numbers("positions", 3, true, pos) || !numbers("normals", 3, false, nrm) ||
        !numbers("uvs", 2, false, uv) || !numbers("indices", 3, true, idx))
        return false;
    const std::size_t count = pos.size() / 3;
    if (!nrm.empty() && nrm.size() / 3 != count) {
        error = "\"normals\" has " + std::to_string(nrm.size() / 3) + " entries for " +
                std::to_string(count) + " positions";
        return false;
    }
    if (!uv.empty() && uv.size() / 2 != count) {
        error = "\"uvs\" has " + std::to_string(uv.size() / 2) + " entries for " +
                std::to_string(count) + " positions";
        return false;
    }
    MeshData m;
    if (doc.contains("closed")) {
        if (!doc["closed"].is_boolean()) {
            error = "\"closed\" must be true or false";
            return false;
        }
        m.closed = doc["closed"].get<bool>();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 n =
            nrm.empty() ? Vector3::up() : Vector3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        m.AddVertex({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]}, n, uv.empty() ? 0 : uv[i * 2],
                    uv.empty() ? 0 : uv[i * 2 + 1]);
    }
    for (float f : idx) {
        // Checked before the cast, since converting -1 or 2^32 from float to uint32 is undefined.
        // 2.0 passes, 2.5 is refused.
        if (f < 0 || f != std::floor(f) || f >= 4294967296.0f) {
            error = "\"indices\" holds " + std::to_string(f) + ", not a whole non-negative number";
            return false;
        }
        m.indices.push_back(static_cast<std::uint32_t>(f));
    }
    // Must come before ComputeNormals, which indexes the vertices without a check.
    if (!m.Validate(error)) return false;
    if (nrm.empty()) m.ComputeNormals();
    out = std::move(m);
    return true;
}

}  // namespace engine
