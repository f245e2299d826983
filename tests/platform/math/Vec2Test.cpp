// The 2D helpers that the joystick and interface code depend on at their edges.
#include <gtest/gtest.h>

#include "platform/math/Vec2.h"

using platform::Vec2;

namespace {

TEST(Vec2Test, NormalizedKeepsZeroAtZero) {
    // Zero has no direction, and dividing by its length would give NaN.
    EXPECT_EQ(Vec2::Zero().Normalized(), Vec2::Zero());
    Vec2 n = Vec2{-3, 4}.Normalized();
    EXPECT_FLOAT_EQ(n.x, -0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
}

TEST(Vec2Test, ClampMagnitudeShortensOnlyLongVectors) {
    // The length is 50, so both components shrink by 50 and the direction stays. The second
    // vector, 0.5 long, must come back unchanged.
    Vec2 c = Vec2::ClampMagnitude({30, -40}, 1);
    EXPECT_FLOAT_EQ(c.x, 0.6f);
    EXPECT_FLOAT_EQ(c.y, -0.8f);
    EXPECT_EQ(Vec2::ClampMagnitude({0.3f, 0.4f}, 1), (Vec2{0.3f, 0.4f}));
}

TEST(Vec2Test, LerpClampsItsFactorAndLerpUnclampedDoesNot) {
    Vec2 a{0, 10}, b{4, 20};
    EXPECT_EQ(Vec2::Lerp(a, b, 0.25f), (Vec2{1, 12.5f}));
    EXPECT_EQ(Vec2::Lerp(a, b, -2), a);
    EXPECT_EQ(Vec2::Lerp(a, b, 2), b);
    // One whole step backwards from a: 0 - 4 and 10 - 10.
    EXPECT_EQ(Vec2::LerpUnclamped(a, b, -1), (Vec2{-4, 0}));
}

}  // namespace
