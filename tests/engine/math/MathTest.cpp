/*
 * Checks the math types against values worked out by hand: turn directions and angle ranges of
 * Quaternion, vector helpers with degenerate input, HTML colour parsing and rounding. The tests
 * are independent of each other and share only a per-axis comparison with a tolerance, needed
 * because sines and cosines round.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

using namespace engine;

static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, PositiveYawTurnsForwardToTheRightAndPitchLooksDown) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},      {{-10, 30, 0}, {350, 30, 0}},
        {{-90, 90, 0}, {270, 90, 0}},  // looking straight up keeps the yaw
        {{20, 400, -15}, {20, 40, 345}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // DeltaAngle measures round the circle, so 359.99 against 0 counts as 0.01 off. That
            // would also accept -90 for 270, hence the separate range checks below.
            float d = std::fabs(Mathf::DeltaAngle(e[i], c.out[i]));
            EXPECT_LT(d, 0.05f) << c.in.ToString() << " -> " << e.ToString();
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(Quaternion, LookRotationFacesTheDirectionAndKeepsUp) {
    Vector3 dir = Vector3(1, 0, 1).normalized();
    Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::forward(), dir);
    ExpectNear(q * Vector3::up(), Vector3::up());
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3f);
    // The direction is parallel to the up vector here, so a cross product of the two gives no
    // right axis and a fallback is needed.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Vector3, AnglesDistancesAndMoves) {
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    // A zero vector has no direction; the answer is 0, not NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
    // Height is ignored: sqrt(3 * 3 + 4 * 4) = 5.
    EXPECT_FLOAT_EQ(Vector3::HorizontalDistance({0, 5, 0}, {3, -2, 4}), 5.0f);
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // A step longer than the way left ends on the target and does not overshoot.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    // Lengths this small count as zero instead of being blown up to a unit vector.
    EXPECT_EQ(Vector3(0, 0, 1e-6f).normalized(), Vector3::zero());
    ExpectNear(Vector3::Project({2, 3, 0}, {5, 0, 0}), {2, 0, 0});
    // Projecting onto a zero vector would otherwise divide by its squared length, 0.
    ExpectNear(Vector3::Project({2, 3, 0}, {0, 0, 0}), {0, 0, 0});
}

TEST(Color, ParsesHtmlAndRejectsJunk) {
    Color c;
    ASSERT_TRUE(Color::FromHtml("#881015", c));
    EXPECT_NEAR(c.r, 0x88 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 1.0f, 1e-6f);
    EXPECT_FALSE(Color::FromHtml("881015", c));
    EXPECT_FALSE(Color::FromHtml("#88101G", c));
}

TEST(Mathf, RoundsHalvesToEven) {
    // Rounding halves away from zero would give 3 here and -3 for -2.5.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
}
