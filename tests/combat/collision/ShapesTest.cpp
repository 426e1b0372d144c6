/*
 * Checks the box and circle value types and the swept tests that say whether a moving shape meets
 * a still one. Boxes are given by centre and full size, circles by centre and radius, and y points
 * up. The Cross tests call PhysicsManager with a start shape, the other shape and an end position
 * tp, and compare both the answer and the out parameter hit. Their cases are named, so a failure
 * tells which borderline broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/collision/PhysicsManager.h"
#include "combat/collision/Shapes.h"

namespace {

using combat::Box2D;
using combat::PhysicsManager;
using combat::Sphere2D;
using core::Vector2_;

struct BoxCase {
    const char* what;
    Box2D subject, other;
    bool intersect;
};

// The subject is empty only if both sides are exactly 0, so a segment and a 1e-6 box still count.
// For the other box there is a cut-off: 1e-6 is too small and 1e-5 is enough. Swapping the two can
// therefore change the answer.
TEST(Shapes, BoxAgainstBoxIsStrictAndJudgesEachSideItsOwnWay) {
    const BoxCase cases[] = {
        {"shared edge", {0, 0, 2, 2}, {2, 0, 2, 2}, false},
        {"shared corner", {0, 0, 2, 2}, {2, 2, 2, 2}, false},
        {"just overlapping", {0, 0, 2, 2}, {1.999, 0, 2, 2}, true},
        {"subject without width and height", {0, 0, 0, 0}, {0, 0, 4, 4}, false},
        {"subject segment is not empty", {1, 0, 0, 2}, {0, 0, 4, 4}, true},
        {"subject only nearly empty is not empty", {0, 0, 1e-6, 0}, {0, 0, 4, 4}, true},
        {"other nearly empty", {0, 0, 4, 4}, {0, 0, 1e-6, 0}, false},
        {"other just big enough", {0, 0, 4, 4}, {0, 0, 1e-5, 0}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.subject.Intersect(c.other), c.intersect) << c.what;
}

TEST(Shapes, CircleTestsCountTouchingAgainstBoxesOnly) {
    EXPECT_TRUE(Sphere2D(3, 0, 1).Intersect(Box2D(0, 0, 4, 2)));  // dx = hw + r
    EXPECT_TRUE(Box2D(0, 0, 4, 2).Intersect(Sphere2D(3, 0, 1)));
    EXPECT_FALSE(Sphere2D(3.0001, 0, 1).Intersect(Box2D(0, 0, 4, 2)));
    EXPECT_TRUE(Sphere2D(2.5, 2.5, 1).Intersect(Box2D(0, 0, 4, 4)));   // corner distance^2 0.5
    EXPECT_FALSE(Sphere2D(2.8, 2.8, 1).Intersect(Box2D(0, 0, 4, 4)));  // 1.28
    EXPECT_FALSE(Sphere2D(0, 0, 1).Intersect(Sphere2D(2, 0, 1)));      // touching circles
    EXPECT_TRUE(Sphere2D(0, 0, 1).Intersect(Sphere2D(1.999, 0, 1)));
    // Empty shapes touch nothing.
    EXPECT_FALSE(Sphere2D(0, 0, 0).Intersect(Box2D(0, 0, 4, 4)));
    EXPECT_FALSE(Box2D(0, 0, 4, 4).Intersect(Sphere2D(0, 0, 0)));
    EXPECT_FALSE(Sphere2D(0, 0, 0).Intersect(Sphere2D(0, 0, 1)));
    EXPECT_FALSE(Box2D(0, 0, 0, 0).Intersect(Sphere2D(0, 0, 1)));
    EXPECT_FALSE(Sphere2D(0, 0, 1).Intersect(Box2D(0, 0, 1e-6, 0)));
}

TEST(Shapes, ContainmentIsStrict) {
    const Box2D big(0, 0, 4, 4), small(0, 0, 2, 2);
    EXPECT_TRUE(big.Contains(small));
    EXPECT_FALSE(small.Contains(big));
    EXPECT_TRUE(small.ContainsBy(big));
    EXPECT_TRUE(small.ContainsOrContained(big));
    EXPECT_FALSE(big.Contains(big));
    EXPECT_FALSE(big.ContainsOrContained(big));
    EXPECT_FALSE(big.Contains(Box2D(1, 0, 2, 2)));  // shares the right edge
    // A point on the rim counts as inside, unlike a shared edge between boxes; (0.8, 0.8) has the
    // squared distance 1.28 and is out.
    EXPECT_TRUE(Sphere2D(0, 0, 1).Contains(Vector2_(1, 0)));
    EXPECT_FALSE(Sphere2D(0, 0, 1).Contains(Vector2_(0.8, 0.8)));
}

TEST(Shapes, ValueSemantics) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Box2D(1, 2, 3, 4), Box2D(1, 2, 3, 4));
    EXPECT_NE(Box2D(1, 2, 3, 4), Box2D(1, 2, 3, 4.0000001));
    // The operators follow the numbers, where NaN differs from itself, while Equals takes two NaN
    // as the same.
    EXPECT_NE(Box2D(nan, 0, 0, 0), Box2D(nan, 0, 0, 0));
    EXPECT_TRUE(Box2D(nan, 0, 0, 0).Equals(Box2D(nan, 0, 0, 0)));
    EXPECT_NE(Sphere2D(nan, 0, 1), Sphere2D(nan, 0, 1));
    EXPECT_TRUE(Sphere2D(nan, 0, 1).Equals(Sphere2D(nan, 0, 1)));
    // 0.0 and -0.0 compare as equal, so their hashes must agree or equal boxes would land in
    // different buckets.
    EXPECT_EQ(Box2D(0.0, 1, 2, 3).GetHashCode(), Box2D(-0.0, 1, 2, 3).GetHashCode());
    EXPECT_NE(Box2D(1, 2, 3, 4).GetHashCode(), Box2D(2, 1, 3, 4).GetHashCode());
    EXPECT_EQ(Box2D(1, 2.26, -3, 4).ToString(), "(1.0, 2.3, -3.0, 4.0)");
    EXPECT_EQ(Sphere2D(0.5, 0, 10).ToString(), "(0.5, 0.0, 10.0)");
    EXPECT_EQ(Box2D(1, 2, 3, 4).ToString("F2"), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Sphere2D(1, 2, 3).ToString("0.0"), "(1.0, 2.0, 3.0)");
    // Derived edges and corners.
    const Box2D b(10, 3, 2, 4);
    EXPECT_EQ(b.leftEdge(), 9);
    EXPECT_EQ(b.rightEdge(), 11);
    EXPECT_EQ(b.topEdge(), 5);
    EXPECT_EQ(b.bottomEdge(), 1);
    EXPECT_EQ(b.topLeft(), Vector2_(9, 5));
    EXPECT_EQ(b.bottomRight(), Vector2_(11, 1));
}

// --- swept tests ---

const Vector2_ kUntouched(-99, -99);
// Below the length a direction normalises at; a power of two keeps the end position exact.
constexpr double kTiny = 1.0 / (1 << 20);
// The added term is 2^-40 / 32 = 2^-45, well above the spacing of doubles just below 2 (2^-52), so
// the sum is exact.
constexpr double kLow = -2 + kTiny * kTiny / 32;  // -2 + 2^-45: the corner starts just out of reach

struct SweepCase {
    const char* what;
    bool crosses;
    Vector2_ hit;  // kUntouched: left as it was
};

// hit must stay a reference: callers pass the Cross call and hit in the same argument list, and
// whichever is evaluated first, the value is read here, after Cross has written it.
void Expect(const SweepCase& c, bool result, const Vector2_& hit) {
    EXPECT_EQ(result, c.crosses) << c.what;
    EXPECT_DOUBLE_EQ(hit.x(), c.hit.x()) << c.what;
    EXPECT_DOUBLE_EQ(hit.y(), c.hit.y()) << c.what;
}

TEST(Cross, BoxesMeetAtTheFaceNearerTheStart) {
    struct Case {
        SweepCase expect;
        Box2D box, other;
        Vector2_ tp;
    };
    // hit is the centre of the moving box at contact. In the first case the left face is at 5 and
    // the half width 1, so the centre stops at 4; in the diagonal one x reaches 4 half-way, where
    // y is 1. Boxes that overlap at the start cross but leave hit alone.
    const Case cases[] = {
        {{"leading edge reaches the left face", true, {4, 0}}, {0, 0, 2, 2}, {6, 0, 2, 2}, {10, 0}},
        {{"the face lies beyond the movement", false, kUntouched}, {0, 0, 2, 2}, {6, 0, 2, 2}, {3, 0}},
        {{"moving left meets the right face", true, {8, 0}}, {12, 0, 2, 2}, {6, 0, 2, 2}, {0, 0}},
        {{"start within the horizontal span: the horizontal face first", true, {0, -2}},
         {0, -10, 2, 2},
         {0, 0, 4, 2},
         {0, 0}},
        {{"diagonal movement reaches the face off-centre", true, {4, 1}}, {0, 0, 2, 2}, {6, 2, 2, 2}, {8, 2}},
        {{"already overlapping", true, kUntouched}, {0, 0, 2, 2}, {1, 0, 2, 2}, {10, 0}},
        {{"passing above", false, kUntouched}, {0, 5, 2, 2}, {6, 0, 2, 2}, {10, 5}},
        {{"grazing along a face does not cross", false, kUntouched}, {0, 2, 2, 2}, {6, 0, 2, 2}, {10, 2}},
    };
    for (const auto& c : cases) {
        Vector2_ hit = kUntouched;
        Expect(c.expect, PhysicsManager::Cross(c.box, c.other, c.tp, hit), hit);
    }
}

TEST(Cross, CircleAgainstBoxSweepsItsBoundingSquare) {
    Vector2_ hit = kUntouched;
    EXPECT_TRUE(PhysicsManager::Cross(Sphere2D(0, 0, 1), Box2D(6, 0, 2, 2), Vector2_(10, 0), hit));
    EXPECT_EQ(hit, Vector2_(4, 0));
    hit = kUntouched;
    // The circle reaches 3.9 and the box begins at 3, so they overlap before any movement and hit
    // keeps its old value.
    EXPECT_TRUE(PhysicsManager::Cross(Sphere2D(2.9, 0, 1), Box2D(4, 0, 2, 2), Vector2_(10, 0), hit));  // touching
    EXPECT_EQ(hit, kUntouched);
    EXPECT_FALSE(PhysicsManager::Cross(Sphere2D(0, 0, 1), Box2D(6, 0, 2, 2), Vector2_(3, 0), hit));
    EXPECT_EQ(hit, kUntouched);
}

TEST(Cross, CircleAgainstCircleReportsTheClosestApproachOrTheEnd) {
    struct Case {
        SweepCase expect;
        Sphere2D moving, other;
        Vector2_ tp;
    };
    // The end test adds up 1 + 1 + 1 = 3, so a distance of 2.5 is within and 3 is not. That also
    // decides the last case, where the end (3, 0) is about 2.06 from (5, 0.5), more than the plain
    // sum 2. In the tiny case the start is just beyond 2: the sideways offset adds kTiny^2 / 4 to
    // the squared distance, and the lowered height takes off only kTiny^2 / 16.
    const Case cases[] = {
        {{"passing by reports the closest approach", true, {5, 0}}, {0, 0, 1}, {5, 0.5, 1}, {10, 0}},
        {{"not moving: the end test counts the moving radius twice", true, {0, 0}}, {0, 0, 1}, {2.5, 0, 1}, {0, 0}},
        {{"not moving and beyond the doubled radius", false, kUntouched}, {0, 0, 1}, {3, 0, 1}, {0, 0}},
        // The path passes within reach, nearest to the target half-way; a tiny direction
        // normalises to zero, so the end position decides and is reported.
        {{"a movement below 1e-05 is judged by its end", true, {kTiny, 0}},
         {0, 0, 1},
         {kTiny / 2, 2 - kTiny * kTiny / 64, 1},
         {kTiny, 0}},
        {{"moving away", false, kUntouched}, {0, 0, 1}, {-5, 0, 1}, {10, 0}},
        {{"already overlapping", true, kUntouched}, {0, 0, 1}, {1, 0, 1}, {10, 0}},
        {{"nearest point beyond the end, end within reach", true, {3, 0}}, {0, 0, 1}, {5, 0.5, 1}, {3, 0}},
    };
    for (const auto& c : cases) {
        Vector2_ hit = kUntouched;
        Expect(c.expect, PhysicsManager::Cross(c.moving, c.other, c.tp, hit), hit);
    }
}

TEST(Cross, BoxAgainstCircleFollowsTheCornerPaths) {
    struct Case {
        SweepCase expect;
        Box2D box;
        Sphere2D other;
        Vector2_ tp;
    };
    // In the first case the upper corners run at y = 1, 0.5 from the circle's centre. In the third
    // they run 1 away from it with a radius of 0.5, so the end box decides: its right edge 5 + 1
    // meets the circle's left end 6.5 - 0.5, and touching counts.
    const Case cases[] = {
        {{"a corner path passes within the radius", true, {6, 0}}, {0, 0, 2, 2}, {6, 1.5, 1}, {10, 0}},
        {{"every corner path runs exactly at the radius", false, kUntouched}, {0, 0, 2, 2}, {6, 0, 1}, {10, 0}},
        {{"the end box reaches the circle", true, {5, 0}}, {0, 0, 2, 2}, {6.5, 0, 0.5}, {5, 0}},
        // The top-right corner starts just out of reach and passes within it.
        {{"a movement below 1e-05 is judged by its end", true, {-1 + kTiny / 2, kLow}},
         {-1 - kTiny / 2, kLow, 2, 2},
         {0, 0, 1},
         {-1 + kTiny / 2, kLow}},
        {{"already overlapping", true, kUntouched}, {0, 0, 2, 2}, {1.5, 0, 1}, {10, 0}},
    };
    for (const auto& c : cases) {
        Vector2_ hit = kUntouched;
        Expect(c.expect, PhysicsManager::Cross(c.box, c.other, c.tp, hit), hit);
    }
}

}  // namespace
