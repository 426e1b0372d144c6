/*
 * Pins down the conventions of the math types: which way positive angles turn, in what order Euler
 * angles combine, how floats round and saturate, and how a curve behaves between and beyond its
 * keys. Vectors are compared within a tolerance through ExpectVec, and rotations through
 * SameRotation, so rounding does not fail a test. Exact comparisons are kept for results that must
 * be one precise value.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_TRUE(Vector3::Approximately(a, b, eps)) << a.ToString() << " vs " << b.ToString();
}
}  // namespace

TEST(Quaternion, SingleAxisRotationsFollowTheFrame) {
    // Forward is +z, right +x and up +y. Each line turns one axis by 90 degrees, so a flipped sign
    // in one angle fails on its own line.
    ExpectVec(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectVec(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectVec(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectVec(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, CompositeAppliesRollThenPitchThenYaw) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    // A product applies its rightmost factor first, so this one rolls by 60, then pitches by 30,
    // then yaws by 45.
    const Quaternion manual = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 60);
    EXPECT_TRUE(SameRotation(q, manual));
    const Vector3 v{0.3f, -1.2f, 2.0f};
    ExpectVec(q * v, Quaternion::Euler(0, 45, 0) * (Quaternion::Euler(30, 0, 0) * (Quaternion::Euler(0, 0, 60) * v)));
}

TEST(Quaternion, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back wrapped: -10 reads as 350 and 370 as 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},     {{0, -90, 0}, {0, 270, 0}},   {{45, 300, 200}, {45, 300, 200}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past 90 reads back as the equal rotation
        {{90, 30, 0}, {90, 30, 0}},     // straight down: all turn in yaw
    };
    for (const auto& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        ExpectVec(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // Angles in range could still describe another turn, so the rotation rebuilt from them is
        // compared with the input's.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in), 1e-5f)) << c.in.ToString();
    }
}

TEST(Quaternion, LookRotationSlerpInverse) {
    const Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectVec(look * Vector3::forward(), Vector3::right());
    ExpectVec(look * Vector3::up(), Vector3::up());
    const Quaternion down = Quaternion::LookRotation({0, -1, 0});  // parallel to up: still valid
    ExpectVec(down * Vector3::forward(), Vector3::down());
    // A zero vector gives no direction to look in, so the result is no rotation at all.
    EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::identity());

    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    // At the midpoint Lerp and Slerp agree by symmetry, so both give 45.
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    ExpectVec(Quaternion::FromToRotation({0, 0, 1}, {0, 1, 0}) * Vector3::forward(), Vector3::up());
    // Opposite vectors have a zero cross product and so no unique turning axis, yet the half turn
    // must still come out.
    ExpectVec(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3::forward(), Vector3::back());
}

TEST(Mathf, AnglesAndRounding) {
    EXPECT_EQ(Mathf::WrapAngle360(-0.0f), 0.0f);
    // In float, 360 - 1e-8 rounds to 360, which is outside the half-open range, so the result must
    // be 0.
    EXPECT_EQ(Mathf::WrapAngle360(-1e-8f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::WrapAngle360(-725.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    // Halves round to the even neighbour, 2.5 down to 2 and 3.5 up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // A plain cast of NaN or 1e20 to int is undefined in C++, so both need a fixed answer.
    EXPECT_EQ(Mathf::ToIntSaturated(NAN), 0);
    EXPECT_EQ(Mathf::ToIntSaturated(1e20f), 2147483647);
    EXPECT_EQ(Vector3(1, 2.25f, -3).ToString(), "(1.0, 2.2, -3.0)");
    // 0.5 * 255 = 127.5 becomes 128, and the alpha of 2 is clamped to 255.
    EXPECT_EQ(Color32::From(Color(1, 0.5f, 0, 2)), Color32(255, 128, 0, 255));
}

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.0f), 4.0f);
    AnimationCurve flat({Keyframe(1, 1), Keyframe(0, 0)});  // unsorted input
    EXPECT_EQ(flat.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);  // flat tangents: smooth step midpoint
    // A smooth step at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, below the straight line.
    EXPECT_LT(flat.Evaluate(0.25f), 0.25f);
}
