// The camera's view volume: a sphere is out of view only when it lies wholly beyond one of the
// six sides.
#include <gtest/gtest.h>

#include "platform/math/Mat4.h"
#include "platform/render/Frustum.h"

using platform::Frustum;
using platform::Mat4;
using platform::Vec3;

namespace {
// A 90-degree square view from the origin down -Z (GL's eye space), near 1, far 100: at depth d
// the sides are at x, y = +-d.
const Frustum kView(Mat4::Perspective(90, 1, 1, 100));

struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool seen;
};

TEST(Frustum, ASphereIsOutOfViewOnlyWhollyBeyondASide) {
    const Case cases[] = {
        {"in the middle", {0, 0, -10}, 0.5f, true},
        {"behind the eye", {0, 0, 5}, 1, false},
        {"across the near plane", {0, 0, -0.5f}, 1, true},
        {"beyond the far plane", {0, 0, -102}, 1, false},
        {"across the far plane", {0, 0, -100.5f}, 1, true},
        {"beyond the left side", {-12, 0, -10}, 1, false},
        {"across the left side", {-10.5f, 0, -10}, 1, true},
        {"beyond the right side", {12, 0, -10}, 1, false},
        {"beyond the top", {0, 12, -10}, 1, false},
        {"across the bottom", {0, -10.5f, -10}, 1, true},
        {"beyond the bottom", {0, -12, -10}, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(kView.Sees(c.centre, c.radius), c.seen) << c.what;
}
}  // namespace
