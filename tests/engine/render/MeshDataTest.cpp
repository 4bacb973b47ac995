/*
 * Checks mesh geometry as plain data, with nothing drawn. The built-in shapes are measured for
 * size, centring, unit normals and triangle winding, and the box also for building a subset of its
 * faces. The JSON reader is then given small triangles, both good and faulty, and must either fill
 * a mesh or return an error naming the fault. Winding matters together with the closed flag,
 * because a closed mesh has its inward faces skipped when drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshData.h"

using namespace engine;

namespace {

struct Bounds {
    // The box starts inside out, so the first vertex replaces both corners. A mesh with no
    // vertices keeps a negative extent and fails the size checks.
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Bounds Measure(const MeshData& m) {
    Bounds b;
    for (const MeshVertex& v : m.vertices) {
        b.min = Vector3::Min(b.min, {v.px, v.py, v.pz});
        b.max = Vector3::Max(b.max, {v.px, v.py, v.pz});
    }
    return b;
}

struct PrimitiveCase {
    const char* name;
    MeshData mesh;
    Vector3 size;
};

TEST(MeshData, PrimitivesAreValidWithUnitNormalsAndTheirSize) {
    // Sizes are full extents: radius 0.5 gives a width of 1, and the capsule's height of 2
    // includes its caps. The round shapes use their default segment counts, which must put
    // vertices on the x and z axes. A seven-sided ring of radius 0.5, for instance, spans at most
    // about 0.975 and would miss the tolerance.
    const PrimitiveCase cases[] = {
        {"box", MeshData::Box({2, 1, 3}), {2, 1, 3}},
        {"cylinder", MeshData::Cylinder(0.5f, 2), {1, 2, 1}},
        {"capsule", MeshData::Capsule(0.5f, 2), {1, 2, 1}},
        {"sphere", MeshData::Sphere(1), {2, 2, 2}},
        {"quad", MeshData::Quad(2, 1), {2, 1, 0}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(c.mesh.Validate(error)) << c.name << ": " << error;
        EXPECT_FALSE(c.mesh.indices.empty()) << c.name;
        Bounds b = Measure(c.mesh);
        EXPECT_NEAR(b.max.x - b.min.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.max.y - b.min.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.max.z - b.min.z, c.size.z, 1e-3f) << c.name;
        // A shape of height 2 centred on the origin runs from -1 to 1 and sums to 0, while one
        // standing on the origin would give 2.
        EXPECT_NEAR(b.max.y + b.min.y, 0, 1e-3f) << c.name << " is not centred";
        for (const MeshVertex& v : c.mesh.vertices)
            ASSERT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 1e-3f) << c.name;
    }
}

TEST(MeshData, SphereNormalsPointOutwards) {
    // On a unit sphere around the origin each position is also the outward normal, so the product
    // is about 1, and an inward normal would give -1.
    for (const MeshVertex& v : MeshData::Sphere(1).vertices)
        ASSERT_GT(v.px * v.nx + v.py * v.ny + v.pz * v.nz, 0.99f);
}

// Closed primitives have their inward faces skipped when drawn, so every triangle must wind
// outwards: its geometric normal agrees with its vertices' normals.
TEST(MeshData, ClosedPrimitivesWindEveryTriangleOutwards) {
    // Low and odd segment counts are used on purpose, as triangles that meet at a pole are where a
    // zero-area or reversed one is likeliest to appear.
    const std::pair<const char*, MeshData> cases[] = {
        {"box", MeshData::Box({2, 1, 3})},
        {"cylinder", MeshData::Cylinder(0.5f, 2, 7)},
        {"capsule", MeshData::Capsule(0.5f, 2)},
        {"sphere", MeshData::Sphere(1, 9, 5)},
        {"pointed capsule", MeshData::Capsule(0.5f, 2, 6, 1)},
        {"four-sided pointed capsule", MeshData::Capsule(0.5f, 2, 4, 1)},
        {"octahedron", MeshData::Sphere(1, 4, 2)},
        {"square prism", MeshData::Cylinder(0.5f, 2, 4)},
        {"three faces of a box", MeshData::Box({2, 1, 3}, 0b011001)},
    };
    for (const auto& [name, m] : cases) {
        // The flag is about culling, not about being watertight: the box with only three faces
        // must carry it too.
        EXPECT_TRUE(m.closed) << name;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            Vector3 pa{a.px, a.py, a.pz};
            // The cross product of two edges points to the side from which a, b, c run
            // anticlockwise. With a at the origin, b at (1,0,0) and c at (0,1,0) it is (0,0,1).
            Vector3 n =
                Vector3::Cross(Vector3{b.px, b.py, b.pz} - pa, Vector3{c.px, c.py, c.pz} - pa);
            // Checked before the direction, because a triangle without area has a zero normal and
            // would be reported as winding inwards.
            ASSERT_GT(n.magnitude(), 1e-6f) << name << " triangle " << i / 3 << " has no area";
            // Summing the three normals gives a direction for the whole triangle even where they
            // differ on a curved surface. Only the sign of the product counts, so nothing is
            // normalised.
            Vector3 vn{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
            ASSERT_GT(Vector3::Dot(n, vn), 0) << name << " triangle " << i / 3 << " winds inwards";
        }
    }
    EXPECT_FALSE(MeshData::Quad(1, 1).closed);  // a card is seen from both sides
}

TEST(MeshData, BoxBuildsOnlyTheFacesAskedFor) {
    // Counting from the lowest, bits 0, 3 and 4 are set.
    const MeshData m = MeshData::Box({2, 1, 3}, 0b011001);  // +x, -y, +z
    // Three faces of two triangles with three indices each make 18.
    EXPECT_EQ(m.indices.size(), 3u * 2 * 3);
    for (const MeshVertex& v : m.vertices) {
        const bool asked = (v.nx == 1 && v.ny == 0 && v.nz == 0) ||
                           (v.nx == 0 && v.ny == -1 && v.nz == 0) ||
                           (v.nx == 0 && v.ny == 0 && v.nz == 1);
        EXPECT_TRUE(asked) << v.nx << " " << v.ny << " " << v.nz;
    }
}

TEST(MeshData, FromJsonReadsATriangleAndFillsNormals) {
    MeshData m;
    std::string error;
    ASSERT_TRUE(
        MeshData::FromJson(R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,2]})", m, error))
        << error;
    ASSERT_EQ(m.vertices.size(), 3u);
    // The edges (1,0,0) and (0,0,1) cross to (0,-1,0), and the absolute value accepts either
    // direction.
    EXPECT_NEAR(std::abs(m.vertices[0].ny), 1, 1e-5f);  // a flat triangle's normal is vertical
    EXPECT_FALSE(m.closed);
    ASSERT_TRUE(MeshData::FromJson(
        R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,1,2], "closed": true})", m, error));
    EXPECT_TRUE(m.closed);
}

TEST(MeshData, FromJsonNamesWhatIsWrong) {
    // With three vertices the highest valid index is 2, so 3 is refused by its value. 1e12 is
    // whole but gets the same message as -1. Three numbers under "normals" count as one normal,
    // too few for three vertices, and a 1 does not pass for true.
    const std::pair<const char*, const char*> cases[] = {
        {"[1,2,3]", "not a JSON object"},
        {R"({"indices": [0,1,2]})", "no \"positions\""},
        {R"({"positions": [0,0], "indices": [0,0,0]})", "\"positions\""},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,3]})", "index 3"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-1]})",
         "not a whole non-negative"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,1e12]})",
         "not a whole non-negative"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,1,0], "indices": [0,1,2]})",
         "\"normals\" has 1"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "uvs": [0,0,"a",1,1,1], "indices": [0,1,2]})",
         "not a number"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,2], "closed": 1})",
         "\"closed\" must be true or false"},
    };
    for (const auto& [text, fragment] : cases) {
        MeshData m;
        std::string error;
        EXPECT_FALSE(MeshData::FromJson(text, m, error)) << text;
        EXPECT_NE(error.find(fragment), std::string::npos) << text << " gave: " << error;
    }
}

}  // namespace
