// Vector helpers whose edge cases the game relies on: zero vectors, clamping, the handedness of
// the cross product and exact small angles.
#include <gtest/gtest.h>

#include "platform/math/MathAssertions.h"
#include "platform/math/Vec3.h"

using platform::Near;
using platform::Vec3;

namespace {

TEST(Vec3Test, CrossFollowsTheLeftHandedAxes) {
    // With x right, y up and z forward, each axis is the cross product of the next two in cyclic
    // order. Swapping the factors flips the sign, as the last line shows.
    EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Right()), Vec3::Up());
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Cross(Vec3::Forward(), Vec3::Up()), Vec3::Left());
}

TEST(Vec3Test, AngleInDegrees) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    // Lengths do not count, and a zero vector gives 0 instead of NaN. The cosine of 0.01 degrees
    // rounds to 1 in a float, so the arc cosine of a dot product would read 0 there.
    const Case cases[] = {
        {Vec3::Right(), Vec3::Forward(), 90},
        {{2, 0, 0}, {5, 0, 0}, 0},
        {Vec3::Up(), Vec3::Down(), 180},
        {{1, 1, 0}, Vec3::Right(), 45},
        {{1, 0, 0}, {1, 1.745329e-4f, 0}, 0.01f},  // small angles stay exact
        {Vec3::Zero(), Vec3::Up(), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-4f) << ::testing::PrintToString(c.a);
}

TEST(Vec3Test, NormalizedKeepsZeroAtZero) {
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    EXPECT_TRUE(Near(Vec3{0, 3, 4}.Normalized(), {0, 0.6f, 0.8f}, 1e-6f));
}

TEST(Vec3Test, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 5, so a limit of 2 scales by 0.4: 3 becomes 1.2 and 4 becomes 1.6.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 3, 4}, 2), {0, 1.2f, 1.6f}, 1e-6f));
    EXPECT_EQ(Vec3::ClampMagnitude({0, 3, 4}, 6), (Vec3{0, 3, 4}));
    // Zero length against a zero limit must not end in 0 / 0.
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3::Zero(), 0), Vec3::Zero());
}

TEST(Vec3Test, MoveTowardsStepsAlongTheLineWithoutOvershooting) {
    Vec3 from{1, 1, 1}, to{1, 4, 5};
    // The way is {0, 3, 4}, 5 long, so a step of 2 covers 0.4 of it and adds 1.2 and 1.6.
    EXPECT_TRUE(Near(Vec3::MoveTowards(from, to, 2), {1, 2.2f, 2.6f}, 1e-6f));
    // A step of just the remaining distance returns the target itself, with no rounding, so
    // callers can test for arrival with ==.
    EXPECT_EQ(Vec3::MoveTowards(from, to, 5), to);
    EXPECT_EQ(Vec3::MoveTowards(from, to, 50), to);
    EXPECT_EQ(Vec3::MoveTowards(to, to, 0), to);
}

TEST(Vec3Test, ProjectionSplitsAVectorAlongAndAcrossANormal) {
    Vec3 v{3, -2, 7}, n{1, 2, 2};
    Vec3 along = Vec3::Project(v, n), across = Vec3::ProjectOnPlane(v, n);
    // The normal need not have unit length: dot(v, n) is 3 - 4 + 14 = 13 and n squared is 9, so
    // the part along n is 13/9 of n.
    EXPECT_TRUE(Near(along, n * (Vec3::Dot(v, n) / 9), 1e-6f));
    EXPECT_NEAR(Vec3::Dot(across, n), 0, 1e-5f);
    EXPECT_TRUE(Near(along + across, v, 1e-6f));
    EXPECT_EQ(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
    // A zero normal describes no plane, so nothing is taken away, and the two parts still add up
    // to v.
    EXPECT_EQ(Vec3::ProjectOnPlane(v, Vec3::Zero()), v);
}

TEST(Vec3Test, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    Vec3 a{0, 10, -2}, b{4, 20, 2};
    EXPECT_EQ(Vec3::Lerp(a, b, 0.5f), (Vec3{2, 15, 0}));
    EXPECT_EQ(Vec3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vec3::Lerp(a, b, 3), b);
    EXPECT_EQ(Vec3::LerpUnclamped(a, b, 2), (Vec3{8, 30, 6}));
}

TEST(Vec3Test, IndexReachesEachComponent) {
    Vec3 v{1, 2, 3};
    v[1] = 5;
    EXPECT_EQ(v, (Vec3{1, 5, 3}));
    // Writing goes through the non-const index above; the const reference makes the reads use the
    // const one.
    const Vec3& c = v;
    EXPECT_EQ(c[0] + c[1] + c[2], 9);
}

}  // namespace
