/*
 * Checks that interpolation covers alpha and limits its factor to 0 to 1, and that a default
 * colour is opaque white.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

using platform::Color;

namespace {

TEST(ColorTest, LerpClampsItsFactor) {
    Color from = Color::Clear(), to{1, 0.5f, 0, 1};
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(Color::Lerp(from, to, -1), from);
    EXPECT_EQ(Color::Lerp(from, to, 4), to);
}

TEST(ColorTest, DefaultIsOpaqueWhite) { EXPECT_EQ(Color{}, Color::White()); }

}  // namespace
