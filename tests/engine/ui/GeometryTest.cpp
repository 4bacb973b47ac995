/*
 * Checks the triangle lists built for partly filled and nine-sliced images by measuring them
 * instead of comparing them vertex by vertex. The fill tests pair two measures: the summed area
 * tells how much was kept, and the bounds tell which part it was. Neither is enough alone, since a
 * cut from the wrong side has the right area and an empty list lies within any bounds. Positions
 * have y up while texture v runs down from the top row, which the texture coordinate checks depend
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/ImageGeometry.h"

using namespace engine;
using namespace engine::ui;

namespace {
// Takes half the absolute cross product of two edges for each three vertices, so winding does not
// matter: legs of 100 and 40 give 2000. Overlapping triangles are counted twice.
float Area(const std::vector<ImageVertex>& tris) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Testing the corners is enough, because a triangle lies within a box when its three vertices do.
// An empty list passes, so callers check the area as well.
bool AllInside(const std::vector<ImageVertex>& tris, const Rect& r, float minX, float maxX,
               float minY, float maxY) {
    for (const ImageVertex& v : tris)
        if (v.position.x < minX - 1e-3f || v.position.x > maxX + 1e-3f ||
            v.position.y < minY - 1e-3f || v.position.y > maxY + 1e-3f ||
            v.position.x < r.xMin() - 1e-3f || v.position.x > r.xMax() + 1e-3f)
            return false;
    return true;
}
}  // namespace

TEST(ImageGeometryTest, FillAmountCutsTheAreaInEveryMethod) {
    const Rect rect(-50, -20, 100, 40);
    const Rect uv(0, 0, 1, 1);
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        float minX, maxX, minY, maxY;  // where the kept part lies
    };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, -50, -25, -20, 20},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, 25, 50, -20, 20},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, -50, 50, -20, 0},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, -50, 50, 0, 20},
        {FillMethod::Horizontal, FillOrigin::Left, 1.7f, -50, 50, -20, 20},  // clamped to whole
    };
    for (const Case& c : cases) {
        std::vector<ImageVertex> tris;
        ImageGeometry::Build(rect, uv, {c.method, c.origin, c.amount, true}, tris);
        // The whole rect is 100 x 40 = 4000, so a quarter leaves 1000, and an amount of 1.7 counts
        // as 1 and leaves 4000.
        EXPECT_NEAR(Area(tris), 4000 * std::fmin(c.amount, 1.0f), 0.5f);
        EXPECT_TRUE(AllInside(tris, rect, c.minX, c.maxX, c.minY, c.maxY));
    }
    std::vector<ImageVertex> none;
    // An amount of zero must give no vertices at all, not triangles of zero area.
    ImageGeometry::Build(rect, uv, {FillMethod::Radial360, FillOrigin::Bottom, 0, true}, none);
    EXPECT_TRUE(none.empty());

    // Texture coordinates follow the cut: the left quarter samples the left quarter, top row v = 0.
    std::vector<ImageVertex> quarter;
    ImageGeometry::Build(rect, uv, {FillMethod::Horizontal, FillOrigin::Left, 0.25f, true},
                         quarter);
    for (const ImageVertex& v : quarter) {
        EXPECT_LE(v.uv.x, 0.25f + 1e-5f);
        // The rect runs from y -20 to 20 and a horizontal cut adds no vertices between, so the
        // sign of y tells top vertices from bottom ones.
        EXPECT_NEAR(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f, 1e-5);
    }
}

TEST(ImageGeometryTest, RadialFillSweepsFromItsOriginInTheChosenDirection) {
    const Rect square(-10, -10, 20, 20);
    for (float amount : {0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 0.99f}) {
        std::vector<ImageVertex> tris;
        ImageGeometry::Build(square, Rect(0, 0, 1, 1),
                             {FillMethod::Radial360, FillOrigin::Bottom, amount, true}, tris);
        // Equal angles do not cover equal areas of a square, except at the eighths.
        const float sweep = amount * 360;
        // Rays from the centre at every 45 degrees cut the square into eight triangles of 10 x 10
        // / 2 = 50, so only there does area follow the amount. Of these amounts 0.25 (90 degrees)
        // and 0.5 (180) are checked exactly; 0.1 (36 degrees) is not.
        if (std::fmod(sweep, 45.0f) < 1e-3f) {
            EXPECT_NEAR(Area(tris), 400 * amount, 0.05f);
        }
        // The other amounts are only held between nothing and the whole square; even 0.99 must
        // leave a sliver out.
        EXPECT_GT(Area(tris), 0);
        EXPECT_LT(Area(tris), 400);
    }
    // A quarter sweep covers one quadrant: which one depends on the origin and the direction.
    struct Quadrant {
        FillOrigin origin;
        bool clockwise;
        float minX, maxX, minY, maxY;
    };
    // With y up, a clockwise sweep from the bottom goes towards the left side, so it fills the
    // lower left quadrant; from the right it goes down and fills the lower right.
    const Quadrant quadrants[] = {
        {FillOrigin::Bottom, true, -10, 0, -10, 0}, {FillOrigin::Bottom, false, 0, 10, -10, 0},
        {FillOrigin::Top, true, 0, 10, 0, 10},      {FillOrigin::Top, false, -10, 0, 0, 10},
        {FillOrigin::Right, true, 0, 10, -10, 0},   {FillOrigin::Left, true, -10, 0, 0, 10},
    };
    for (const Quadrant& q : quadrants) {
        std::vector<ImageVertex> tris;
        ImageGeometry::Build(square, Rect(0, 0, 1, 1),
                             {FillMethod::Radial360, q.origin, 0.25f, q.clockwise}, tris);
        // A quadrant is 10 x 10, so an area of 100 within those bounds fills it.
        EXPECT_NEAR(Area(tris), 100, 0.05f);
        EXPECT_TRUE(AllInside(tris, square, q.minX, q.maxX, q.minY, q.maxY))
            << "origin " << static_cast<int>(q.origin)
            << (q.clockwise ? " clockwise" : " anticlockwise");
    }
}

TEST(ImageGeometryTest, SlicedImagesKeepCornersAndStretchTheMiddle) {
    // A 30 x 30 sprite with 10-pixel edges in a 200 x 60 rect.
    std::vector<ImageVertex> tris;
    ImageGeometry::BuildSliced(Rect(0, 0, 200, 60), Rect(0, 0, 1, 1), {10, 10, 10, 10}, {30, 30},
                               tris);
    // Three columns by three rows of quads, each written out as two triangles with no shared
    // vertices.
    ASSERT_EQ(tris.size(), 9u * 6u);
    EXPECT_NEAR(Area(tris), 200 * 60, 1e-2);
    // The bottom-left corner quad: 10 x 10 units showing the sprite's bottom-left third.
    const ImageVertex& corner = tris[2];  // its top-right vertex
    // This relies on the order of the output: the bottom-left quad comes first, and its third
    // vertex is the top-right one.
    EXPECT_FLOAT_EQ(corner.position.x, 10);
    EXPECT_FLOAT_EQ(corner.position.y, 10);
    EXPECT_NEAR(corner.uv.x, 1 / 3.0f, 1e-6);
    // v counts down from the top of the sprite, so the upper edge of its bottom third is at 20 /
    // 30.
    EXPECT_NEAR(corner.uv.y, 2 / 3.0f, 1e-6);
    // Too small for its corners: they shrink, nothing folds over.
    std::vector<ImageVertex> small;
    ImageGeometry::BuildSliced(Rect(0, 0, 10, 60), Rect(0, 0, 1, 1), {10, 10, 10, 10}, {30, 30},
                               small);
    // Area ignores winding, so a fold adds to it: two full 10-wide edges in this width would leave
    // a middle running back from 10 to 0, and the sum would be 30 x 60 = 1800 instead of 600.
    EXPECT_NEAR(Area(small), 10 * 60, 1e-2);
    for (const ImageVertex& v : small) EXPECT_LE(v.position.x, 10 + 1e-4);
}
