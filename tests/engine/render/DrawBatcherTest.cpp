/*
 * Small hand-built views go through DrawBatcher::Build, and the resulting batches and instances
 * are checked without any GL context. Draws may share a batch when mesh, shading and winding
 * agree; the base colour and model matrix travel per instance instead. The tests cover what may be
 * merged, what must stay apart, and the order in which batches come out.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawBatcher.h"
#include "engine/render/Material.h"

using namespace engine;

namespace {

// The draw holds bare pointers to the material and the overrides, so both must outlive it. Depth
// is also written into the model matrix as its z translation, which lets a test tell from an
// instance which draw it came from.
ViewDraw At(const Material& m, std::uint32_t mesh, float depth,
            const PropertyBlock* overrides = nullptr) {
    ViewDraw d;
    d.material = &m;
    d.mesh = mesh;
    d.viewDepth = depth;
    d.model = glm::translate(glm::mat4(1), glm::vec3(0, 0, depth));
    d.overrides = overrides;
    d.lights = 1;
    return d;
}

Material Coloured(Color c) {
    Material m("Standard");
    m.SetColor("_Color", c);
    return m;
}

TEST(DrawBatcher, ColoursShareABatchAndTravelWithTheirInstances) {
    Material red = Coloured({1, 0, 0, 1}), blue = Coloured({0, 0, 1, 1});
    ViewPacket v;
    v.opaque = {At(red, 1, 1), At(blue, 1, 2), At(red, 1, 3)};
    DrawBatcher b;
    b.Build(v);
    ASSERT_EQ(b.Opaque().size(), 1u);
    EXPECT_EQ(b.Opaque()[0].count, 3);
    ASSERT_EQ(b.Instances().size(), 3u);
    EXPECT_EQ(b.Instances()[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.Instances()[1].color, glm::vec4(0, 0, 1, 1));
    // Column 3, row 2 of a glm matrix is the z translation, so the third instance is the draw made
    // at depth 3.
    EXPECT_FLOAT_EQ(b.Instances()[2].model[3][2], 3);
}

TEST(DrawBatcher, WhatChangesTheShadingKeepsDrawsApart) {
    Material plain = Coloured({1, 1, 1, 1}), tiled = Coloured({1, 1, 1, 1});
    tiled.SetInt("_Pattern", 1);
    Material glowing = Coloured({1, 1, 1, 1});
    glowing.SetColor("_EmissionColor", {0, 1, 0, 1});
    PropertyBlock outline;
    outline.SetInt("_WhiteFocusOutline", 1);
    PropertyBlock redOverride;
    redOverride.SetColor("_Color", {1, 0, 0, 1});
    // Copied from the red override, so emission is the one difference between a case that merges
    // and a case that does not.
    PropertyBlock glowOverride = redOverride;
    glowOverride.SetColor("_EmissionColor", {0, 1, 0, 1});
    PropertyBlock ignored = redOverride;  // names the shader lacks, or the wrong kind of value
    ignored.SetFloat("_NoSuchProperty", 1);
    ignored.SetColor("_Pattern", {1, 1, 1, 1});

    const struct {
        const char* name;
        ViewDraw second;
        std::size_t batches;
    } cases[] = {
        {"same look, other mesh", At(plain, 2, 2), 2},
        {"pattern", At(tiled, 1, 2), 2},
        {"emission", At(glowing, 1, 2), 2},
        {"outlined", At(plain, 1, 2, &outline), 2},
        {"colour override only", At(plain, 1, 2, &redOverride), 1},
        {"emission override", At(plain, 1, 2, &glowOverride), 2},
        {"overrides the shader cannot take", At(plain, 1, 2, &ignored), 1},
    };
    for (const auto& c : cases) {
        ViewPacket v;
        // Every case is paired with the same nearer draw, plain material on mesh 1, so the batch
        // count shows the effect of the second draw alone.
        v.opaque = {At(plain, 1, 1), c.second};
        DrawBatcher b;
        b.Build(v);
        EXPECT_EQ(b.Opaque().size(), c.batches) << c.name;
        // Both cases that merge carry the red override on a white material. The second instance
        // must therefore be red, which shows that merging did not lose the override.
        if (c.batches == 1) {
            EXPECT_EQ(b.Instances()[1].color, glm::vec4(1, 0, 0, 1)) << c.name;
        }
    }

    // Two outlined draws of one mesh and look still get a stencil mark each.
    ViewPacket v;
    v.opaque = {At(plain, 1, 1, &outline), At(plain, 1, 2, &outline)};
    DrawBatcher b;
    b.Build(v);
    EXPECT_EQ(b.Opaque().size(), 2u);
}

TEST(DrawBatcher, LooksComeUpTogetherInTheOrderTheirNearestMemberDoes) {
    Material wall = Coloured({1, 1, 1, 1}), floor = Coloured({1, 1, 1, 1});
    floor.SetInt("_Pattern", 1);
    ViewPacket v;  // near to far, as the server hands them over
    // Floor is nearest at depth 1, so its draws at 1 and 3 come first, followed by the walls at 2
    // and 4. Each look uses two meshes, so these four draws make four batches.
    v.opaque = {At(floor, 1, 1), At(wall, 1, 2), At(floor, 2, 3), At(wall, 2, 4)};
    ViewDraw mirrored = At(wall, 1, 5);
    // A negative scale on one axis reverses the triangle winding. This draw otherwise matches the
    // wall at depth 2, so it would join that batch if winding were ignored.
    mirrored.model = glm::scale(mirrored.model, glm::vec3(-1, 1, 1));
    v.opaque.push_back(mirrored);
    DrawBatcher b;
    b.Build(v);
    ASSERT_EQ(b.Opaque().size(), 5u);
    const int first = b.Opaque()[0].look;
    EXPECT_EQ(b.Opaque()[0].draw->material, &floor);
    // The floor at depth 3 moves ahead of the wall at depth 2 because grouping by look outranks
    // strict depth order.
    EXPECT_EQ(b.Opaque()[1].look, first);
    EXPECT_EQ(b.Opaque()[1].draw->mesh, 2u);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(b.Opaque()[i].draw->material, &wall) << i;
    EXPECT_FALSE(b.Opaque()[2].mirrored);
    EXPECT_TRUE(b.Opaque()[4].mirrored);  // winds the other way: its own batch
}

}  // namespace
