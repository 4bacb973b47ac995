/*
 * Checks the static helpers of Tool: text formatting, ranges and rounding, random picks, plane and
 * line geometry, positions inside a rectangle, colours and collections. The helpers are called
 * directly with small fixed inputs, mostly at the edges where a rule shows, such as a bound, a tie
 * or an empty list. Random helpers share the engine's generator, so their test seeds it first and
 * checks properties of the result rather than exact picks.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/Tool.h"

using engine::Vector2;
using engine::Vector3;

namespace {

TEST(Tool, Formatting) {
    struct Case {
        std::string got, want;
    };
    // In base 16 a negative number prints as 32-bit two's complement, while base 10 keeps the
    // sign. FillZero pads but does not cut longer numbers, Ksegmentation drops the fraction
    // towards zero, and Roman numerals are empty for zero and below.
    const Case cases[] = {
        {Tool::ToOrder(1), "1st"},
        {Tool::ToOrder(3), "3rd"},
        {Tool::ToOrder(12), "12th"},
        {Tool::ToOrder(22), "22th"},
        {Tool::IntToRoman(1994), "MCMXCIV"},
        {Tool::IntToRoman(0), ""},
        {Tool::IntToRoman(-4), ""},
        {Tool::FillZero(7, 3), "007"},
        {Tool::FillZero(1234, 3), "1234"},
        {Tool::ToBase(255, 16), "ff"},
        {Tool::ToBase(5, 2), "101"},
        {Tool::ToBase(-1, 16), "ffffffff"},
        {Tool::ToBase(-8, 10), "-8"},
        {Tool::Ksegmentation(1234567.9f), "1,234,567"},
        {Tool::Ksegmentation(-1234.5f), "-1,234"},
        {Tool::Ksegmentation(999), "999"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The results fit half a unit for each Latin letter and a whole one for the Chinese character:
    // 0.5 + 0.5 + 1 = 2.
    EXPECT_EQ(Tool::TextLength("ab中", 1), 2);
    EXPECT_EQ(Tool::TextLength("a", 1), 1);  // halves round up
    // A turn is taken off above 180, so 270 - 360 = -90, while 180 itself stays positive.
    EXPECT_FLOAT_EQ(Tool::NormalizeAngle(270), -90);
    EXPECT_FLOAT_EQ(Tool::NormalizeAngle(-90), -90);
    EXPECT_FLOAT_EQ(Tool::NormalizeAngle(180), 180);
    EXPECT_TRUE(engine::Log::Contains("创建Tool"));
}

TEST(Tool, RangesRoundingAndGrades) {
    // Integer bounds are exclusive, and the two bounds may come in either order.
    EXPECT_FALSE(Tool::In(5, 5, 10));
    EXPECT_TRUE(Tool::In(6, 10, 5));
    EXPECT_TRUE(Tool::In(5.0f, 10.0f, 0.0f, 0.0f));
    // The last argument widens the range, so 10.05 passes an upper bound of 10 with a tolerance of
    // 0.1.
    EXPECT_TRUE(Tool::In(10.05f, 0.0f, 10.0f, 0.1f));
    EXPECT_TRUE(Tool::In(Vector3(1, 1, 1), Vector3(0, 2, 0), Vector3(2, 0, 2)));
    // Each axis is tested by itself, and y = 2 lies on the bound, which is enough to fail the
    // whole point.
    EXPECT_FALSE(Tool::In(Vector3(1, 2, 1), Vector3(0, 2, 0), Vector3(2, 0, 2)));
    EXPECT_FLOAT_EQ(Tool::Round(2.25f, 1), 2.2f);  // half to even
    EXPECT_FLOAT_EQ(Tool::Round(2.35f, 1), 2.4f);
    // The arguments line up with the enumerators and not with the grade: SS picks the third value,
    // S the sixth.
    EXPECT_EQ(Tool::EnumValue(Rank::SS, 1, 2, 3, 4, 5, 6), 3);
    EXPECT_EQ(Tool::EnumValue(Rank::S, 1, 2, 3, 4, 5, 6), 6);
    EXPECT_EQ(Tool::EnumValue(Rank::E, 1, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(Tool::EnumValue(ShapeType::Circle, 1, 2, 3, 4, 5, 6), 3);
    EXPECT_EQ(Tool::BoolArrStateCount({true, false, true}), 2);
    EXPECT_FLOAT_EQ(Tool::Sum({1.5f, 2.5f}), 4.0f);
}

TEST(Tool, RandomPicks) {
    engine::Random::Seed(7);
    std::vector<int> empty;
    // The first number after seeding is kept and the same seed is set again, so any draw made for
    // the empty list would shift the next number.
    long before = static_cast<long>(engine::Random::NextU32());
    engine::Random::Seed(7);
    EXPECT_EQ(Tool::RandomTake(empty), 0);
    EXPECT_EQ(static_cast<long>(engine::Random::NextU32()), before);  // no draw on an empty list

    std::vector<int> list{1, 2, 3, 4};
    // The flag takes the picked element out of the list. The values are distinct, so none equal to
    // it may remain.
    int v = Tool::RandomTake(list, true);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(std::count(list.begin(), list.end(), v), 0);
    // No match gives the default value, the same as an empty list, so a caller cannot tell it from
    // a real 0.
    EXPECT_EQ(Tool::RandomTake(list, [](const int& x) { return x > 100; }), 0);

    // Taking five of five must return each element once. The order is random, hence the sort
    // before comparing.
    std::vector<int> taken = Tool::RandomTakes(std::vector<int>{5, 6, 7, 8, 9}, 5);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{5, 6, 7, 8, 9}));

    // Weights adding up to less than the total fall back to the first candidate.
    std::vector<KVP<std::string, float>> weighted{{"a", 0.0f}, {"b", 0.0f}};
    int index = -1;
    EXPECT_EQ(Tool::RandomTake(weighted, 10.0f, index), "a");
    EXPECT_EQ(index, 0);
    // The second entry holds the whole weight, so the first can win only at the very end of the
    // range. Either is accepted, but the index has to agree with the name.
    std::vector<KVP<std::string, float>> sure{{"a", 0.0f}, {"b", 5.0f}};
    for (int i = 0; i < 20; ++i) {
        std::string got = Tool::RandomTake(sure, 5.0f, index);
        ASSERT_TRUE((got == "b" && index == 1) ||
                    (got == "a" && index == 0));  // r == total picks the first
    }

    std::vector<int> natural{10, 20, 30};
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 6000; ++i) {
        int n = Tool::NaturalWeightTake(natural);
        // Maps 10, 20 and 30 to slots 0, 1 and 2. Earlier elements must come up more often.
        counts[n / 10 - 1]++;
    }
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[1], counts[2]);

    std::vector<int> shuffled = Tool::RandomOrdering(std::vector<int>{1, 2, 3, 4, 5});
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Tool, Geometry) {
    // Angles run counterclockwise from 0 to 360, so a quarter turn clockwise reads 270 and not
    // -90. A zero vector gives 0.
    EXPECT_FLOAT_EQ(Tool::VectorAngle({1, 0}, {0, -1}), 270.0f);
    EXPECT_FLOAT_EQ(Tool::VectorAngle({1, 0}, {0, 1}), 90.0f);
    EXPECT_FLOAT_EQ(Tool::VectorAngle({0, 0}, {0, 1}), 0.0f);
    // Height is left out: 3 and 4 on the ground make 5, and the 9 does not count.
    EXPECT_FLOAT_EQ(Tool::LoginDis(Vector3(0, 9, 0), Vector3(3, 0, 4)), 5.0f);
    // Behind p1 along the line: 99 with front, the distance to the extended line without.
    EXPECT_FLOAT_EQ(Tool::PointToLineDis({0, 0, 0}, {10, 0, 0}, {-5, 0, 2}), 99.0f);
    EXPECT_FLOAT_EQ(Tool::PointToLineDis({0, 0, 0}, {10, 0, 0}, {-5, 0, 2}, false), 2.0f);
    EXPECT_FLOAT_EQ(Tool::PointToLineDis({0, 0, 0}, {10, 0, 0}, {5, 3, 4}), 5.0f);  // height counts
    // The point projects to x = 20, beyond the end, and is held at x = 10. In the next case both
    // ends coincide, and that point is returned.
    EXPECT_EQ(Tool::PointToLinePoint({0, 0, 0}, {10, 0, 0}, {20, 5, 0}), Vector3(10, 0, 0));
    EXPECT_EQ(Tool::PointToLinePoint({1, 1, 1}, {1, 1, 1}, {20, 5, 0}), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(Tool::LineToLineDis({0, 0, 0}, {10, 0, 0}, {5, 0, 3}, {5, 0, 1}), 1.0f);
    // The dot product is -8 and the first vector has length 2, so the result is the unsigned
    // length of the projection, 8 / 2 = 4. A zero first vector gives 0.
    EXPECT_FLOAT_EQ(Tool::PointToVectorDis({0, 0, 2}, {3, 0, -4}), 4.0f);
    EXPECT_FLOAT_EQ(Tool::PointToVectorDis({0, 0, 0}, {3, 0, -4}), 0.0f);
    // Each axis scales separately: 5 / 10 * 2 = 1 and 5 / 20 * 4 = 1.
    EXPECT_EQ(Tool::Mapping(Vector2(0, 0), Vector2(10, 20), Vector2(5, 5), Vector2(2, 4)),
              Vector2(1, 1));
    EXPECT_FLOAT_EQ(Tool::Mapping(45.5f, 160.5f, 103.0f, 1.0f), 0.5f);
    engine::Node n("A");
    // A yaw of 90 degrees turns the node's forward direction to +x.
    n.SetEulerAngles({0, 90, 0});
    engine::Node behind("B");
    behind.SetPosition({-1, 0, 0});
    EXPECT_FALSE(Tool::InFront(&n, &behind));
    behind.SetPosition({1, 0, 0});
    EXPECT_TRUE(Tool::InFront(&n, &behind));
}

TEST(Tool, RectLocPosShapes) {
    Vector2 size(100, 50), pivot(0.5f, 0.5f);
    EXPECT_EQ(Tool::RectLocPos(size, pivot, Vector2(0.5f, 0.5f), ShapeType::Circle), Vector2(0, 0));
    EXPECT_EQ(Tool::RectLocPos(size, pivot, Vector2(1, 0.5f), ShapeType::Circle),
              Vector2(37.5f, 0));
    // The rectangle reaches a quarter of the size from the centre, 25 by 12.5. The y input grows
    // downwards, so 0 gives a positive offset.
    EXPECT_EQ(Tool::RectLocPos(size, pivot, Vector2(1, 0), ShapeType::Rectangle),
              Vector2(25, 12.5f));
    EXPECT_EQ(Tool::RectLocPos(size, pivot, Vector2(1, 0.5f), ShapeType::Prismatic),
              Vector2(50, 0));
    // Index 8 is the mirror image in y of the (1, 0) case above.
    EXPECT_EQ(Tool::RectLocPos(size, pivot, 8, ShapeType::Rectangle), Vector2(25, -12.5f));
}

TEST(Tool, ColoursAndCollections) {
    using engine::Color;
    EXPECT_FLOAT_EQ(Tool::ColorLight(Color(0.2f, 0.7f, 0.1f)), 0.7f);
    EXPECT_EQ(Tool::ColorMin(0.5f, Color(0.9f, 0, 0)), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // The factor 2 is held at 1, and alpha comes out as 1 although both inputs have 0.
    EXPECT_EQ(Tool::ColorLerp(Color(0, 0, 0, 0), Color(1, 1, 1, 0), 2.0f), Color(1, 1, 1, 1));
    EXPECT_EQ(Tool::colorList().size(), 5u);
    std::vector<KVP<std::string, int>> pairs{{"a", 1}, {"b", 2}};
    EXPECT_EQ(Tool::Keys(pairs), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Tool::ToDictionary(pairs).at("b"), 2);
    // The separator also follows the last element.
    EXPECT_EQ(Tool::ToString(std::vector<int>{1, 2}, ","), "1,2,");
    engine::Node root("R");
    engine::Node::Create("c0", &root);
    engine::Node* c1 = engine::Node::Create("c1", &root);
    engine::Node* g = engine::Node::Create("g", c1);
    // The indices are followed level by level: the second child, then its first child. An index
    // out of range gives null.
    EXPECT_EQ(Tool::GetChild(&root, {1, 0}), g);
    EXPECT_EQ(Tool::GetChild(&root, {5}), nullptr);
    std::vector<int> seen;
    Tool::ForEach(&root, [&](engine::Node*, int i) { seen.push_back(i); });
    // Only direct children are visited, so g does not appear.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

}  // namespace
