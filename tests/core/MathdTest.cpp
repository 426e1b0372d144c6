/*
 * Pins down the numeric edge cases of the core maths, vector and random classes, mostly with exact
 * comparisons rather than tolerances. The maths cases are stateless calls checked against small
 * tables. The vector cases change a component and then read the derived values again, so a stale
 * cache would show. The random cases follow the generator's state from call to call, which makes
 * the order of draws part of what is checked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/Mathd.h"
#include "core/PseudoRandom.h"
#include "core/Vector.h"

namespace {

using core::Mathd;

TEST(Mathd, RoundingAndConversions) {
    // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Out-of-range input saturates
    // and NaN becomes 0.
    const struct {
        double in;
        int32_t out;
    } rounds[] = {{0.5, 0},
                  {1.5, 2},
                  {2.5, 2},
                  {3.5, 4},
                  {-0.5, 0},
                  {-1.5, -2},
                  {-2.5, -2},
                  {-3.5, -4},
                  {2.4999, 2},
                  {0.49999999999999994, 1},
                  {1e20, std::numeric_limits<int32_t>::max()},
                  {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : rounds) EXPECT_EQ(Mathd::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathd::CeilToInt(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Mathd::CeilToInt(-1e20), std::numeric_limits<int32_t>::min());
    // The lowest int32 has no positive counterpart, so it comes back unchanged.
    EXPECT_EQ(Mathd::Abs(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathd::Clamp(5, 10, 0), 0);
    EXPECT_EQ(Mathd::Clamp(5.0, 0.0, 10.0), 5.0);
    EXPECT_EQ(Mathd::MinForAbs(-2.0, 2.0), 2.0);
}

TEST(Mathd, AnglesAndApproximately) {
    // Results lie in (-180, 180]: 190 - 360 = -170, while -180 itself maps to 180.
    const struct { double in, out; } angles[] = {{180, 180}, {-180, 180}, {540, 180}, {190, -170}, {-190, 170}};
    for (const auto& c : angles) EXPECT_EQ(Mathd::ClampAngle(c.in), c.out) << c.in;
    EXPECT_EQ(Mathd::AngToRad(90), 90 * 0.0174532924);
    EXPECT_TRUE(Mathd::Approximately(0, 1e-45));
    // The tolerance grows with the operands: a gap of 0.000002 is too much near 1, yet 0.5 passes
    // near a million.
    EXPECT_FALSE(Mathd::Approximately(1, 1.000002));
    EXPECT_TRUE(Mathd::Approximately(1000000, 1000000.5));
}

TEST(Vector, CachesFollowComponents) {
    core::Vector3_ v(3, 4, 0);
    EXPECT_EQ(v.sqrMagnitude(), 25);
    EXPECT_EQ(v.magnitude(), 5);
    EXPECT_EQ(v.dx(), 0.6);
    EXPECT_EQ(v.dy(), 0.8);
    v.x(0);
    EXPECT_EQ(v.magnitude(), 4);
    EXPECT_EQ(v.dy(), 1);
    // The length is kept, but a vector this short gets a zero direction.
    core::Vector3_ tiny(1e-6, 0, 0);
    EXPECT_EQ(tiny.magnitude(), 1e-6);
    EXPECT_EQ(tiny.dx(), 0);

    core::Vector3_ a(0, 0, 0);
    // Equality allows a squared distance of 9e-11 but not 1.1e-10.
    EXPECT_TRUE(a == core::Vector3_(std::sqrt(9e-11), 0, 0));
    EXPECT_FALSE(a == core::Vector3_(std::sqrt(1.1e-10), 0, 0));
    core::Vector3_ b(10, -2, 4);
    EXPECT_EQ(core::Vector3_::Lerp(a, b, 2).x(), 10);
    EXPECT_EQ(core::Vector3_::Lerp(a, b, -1).x(), 0);
    auto p = core::Vector2_::Project(core::Vector2_(1, 2), core::Vector2_(0, 0));
    EXPECT_EQ(p.x(), 0);
    EXPECT_EQ(p.y(), 0);
    // dot 6 / squared length 4 = 1.5, and 1.5 * (2, 0) = (3, 0).
    auto q = core::Vector2_::Project(core::Vector2_(3, 3), core::Vector2_(2, 0));
    EXPECT_EQ(q.x(), 3);
    EXPECT_EQ(q.y(), 0);
    auto n = -core::Vector2_(0.0, 1.0);
    EXPECT_TRUE(std::signbit(n.x()));
}

TEST(PseudoRandom, SequencesAndRanges) {
    // Each draw steps the state to state * 134775813 + 1, so 0 becomes 1 and then 134775814.
    core::PseudoRandom zero(0);
    EXPECT_EQ(zero.Next(100), 0u);
    EXPECT_EQ(zero.nSeed(), 1u);
    zero.NextRange();
    EXPECT_EQ(zero.nSeed(), 134775814u);
    core::PseudoRandom one(1);
    one.NextRange();
    EXPECT_EQ(one.nSeed(), 134775814u);
    EXPECT_EQ(one.count(), 1u);

    core::PseudoRandom big(1ull << 60);
    big.NextRange();
    EXPECT_LT(big.nSeed(), 1ull << 56);
    EXPECT_EQ(big.seed(), 1ull << 60);

    core::PseudoRandom a(77), b(77);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.Range(-5, 5), b.Range(-5, 5));
        EXPECT_EQ(a.Range(0.5f, 2.5f), b.Range(0.5f, 2.5f));
        EXPECT_EQ(a.Next(1000), b.Next(1000));
    }
    EXPECT_EQ(a.count(), 150u);
    EXPECT_EQ(a.Range(7, 7), 7);

    // Truncation toward zero: r near 0.07 gives -4.3 -> -4; r near 0.5 gives 0.
    core::PseudoRandom s(0);
    // Inverts the step, (target - 1) / multiplier, so that the next draw lands near 0.07.
    s.seed(static_cast<uint64_t>((0.07 * 72057594037927936.0 - 1.0) / 134775813.0));
    double r = s.NextRange();
    s.seed(static_cast<uint64_t>((0.07 * 72057594037927936.0 - 1.0) / 134775813.0));
    EXPECT_EQ(s.Range(-5, 5), static_cast<int32_t>(10.0 * r + -5.0));
}

}  // namespace
