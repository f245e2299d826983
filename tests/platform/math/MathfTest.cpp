// Scalar helpers, above all the angle wrapping that the aiming code leans on.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"

namespace Mathf = platform::Mathf;

namespace {

// One row shape for three tables. For Repeat, a is the value and b the length; for DeltaAngle, a
// is the start and b the target; for NearestAngle, a is the reference and b the angle to bring
// near it.
struct Case {
    float a, b, expected;
};

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
    // The wrap rounds down rather than towards zero, so negative input still lands in the range:
    // -370 + 2 * 360 = 350, where a plain fmod would leave -10.
    const Case cases[] = {
        {0, 360, 0},         {360, 360, 0},    {370, 360, 10},     {-10, 360, 350},
        {-360, 360, 0},      {-370, 360, 350}, {725, 360, 5},      {-725, 360, 355},
        {1e-6f, 360, 1e-6f}, {2.5f, 1, 0.5f},  {-0.25f, 1, 0.75f}, {-7.5f, 2.5f, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a;
}

TEST(MathfTest, RepeatNeverReturnsTheLength) {
    // Floats just below 360 are about 3e-5 apart, so -1e-6 + 360 rounds to 360 itself, which lies
    // outside the half-open range. Negative zero is here for the sign check.
    for (float t : {-1e-6f, -1e-7f, -1e-30f, -0.0f, -360.00002f}) {
        float r = Mathf::Repeat(t, 360);
        EXPECT_GE(r, 0.0f) << t;
        EXPECT_LT(r, 360.0f) << t;
        EXPECT_FALSE(std::signbit(r)) << t;
    }
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
    // The difference b - a is wrapped into (-180, 180]: 350 to 10 gives -340, which becomes 20,
    // and 0 to 180.5 becomes -179.5.
    const Case cases[] = {
        {0, 90, 90},         {90, 0, -90},         {350, 10, 20}, {10, 350, -20}, {-10, 10, 20},
        {10, -10, -20},      {0, 180, 180},        {180, 0, 180},  // +180, never -180
        {0, -180, 180},      {-90, 90, 180},       {0, 540, 180}, {720, 30, 30},  {-400, 400, 80},
        {0, 179.5f, 179.5f}, {0, 180.5f, -179.5f}, {45, 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

TEST(MathfTest, NearestAngleKeepsAnAngleWithinHalfATurnOfItsReference) {
    // The result is b shifted by whole turns, so it may leave [0, 360): 10 near 350 is 370. Unlike
    // DeltaAngle, -180 from 0 stays -180.
    const Case cases[] = {
        {0, 90, 90},     {0, 270, -90},   {350, 10, 370}, {10, 350, -10},
        {0, 180, 180},   {0, -180, -180},  // exactly half a turn is kept on its side
        {0, 540, 180},   {0, -540, -180}, {0, 900, 180},  {100, -620, 100},
        {-30, 330, -30}, {90, 90, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::NearestAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " ~ " << c.b;
    // Angles too large for a turn to change them still give an answer, and a finite one.
    EXPECT_TRUE(std::isfinite(Mathf::NearestAngle(0, 1e10f)));
    // The two are 6e38 apart, beyond the largest float, so a plain float subtraction would
    // overflow to infinity.
    EXPECT_TRUE(std::isfinite(Mathf::NearestAngle(-3e38f, 3e38f)));
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershooting) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // Only 1 is left to go, so a step of 3 stops at the target instead of reaching 12.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(-9, -10, 3), -10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5, 5, 3), 5);
}

TEST(MathfTest, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
}

TEST(MathfTest, InverseLerpClampsAndHandlesAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0);
    // An empty range would divide 0 by 0; the answer has to be 0, not NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
}

TEST(MathfTest, ClampToleratesSwappedLimits) {
    EXPECT_FLOAT_EQ(Mathf::Clamp(50, -40, 40), 40);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-50, -40, 40), -40);
    // With the limits swapped, 0 is both below 40 and above -40. The first limit wins; std::clamp
    // would be undefined here.
    EXPECT_FLOAT_EQ(Mathf::Clamp(0, 40, -40), 40);
}

TEST(MathfTest, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0), 2);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3);
    // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625 of the way from 2 to
    // 4.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.25f), 2 + 2 * 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 7), 4);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, -7), 2);
}

TEST(MathfTest, ApproximatelyIsRelativeForLargeValuesAndAbsoluteNearZero) {
    EXPECT_TRUE(Mathf::Approximately(std::sin(Mathf::PI), 0));
    // Half a unit in a million counts as equal, while 8 in a million, tested below, does not. Near
    // zero a gap of 1e-5 is already a difference.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 8));
    EXPECT_FALSE(Mathf::Approximately(0, 1e-5f));
}

}  // namespace
