// The shapes content sizes: their vertices lie on the true surface with its outward normals,
// their coarser versions have fewer triangles and name how far they stray, and sizes that make
// no such shape are refused with the reason.
#include <gtest/gtest.h>

#include "platform/render/Primitives.h"
#include "platform/render/SizedShapes.h"
#include "support/CaseName.h"

using namespace platform;

namespace {
// The shape decides what size means: three full side lengths for roundedBox, two radii and then a
// length for limb, and degrees of turn in z for arc. Only the boxes here use round; limbs and arcs
// pass 0.
struct Sized {
    std::string what;
    std::string shape;
    Vec3 size;
    float round;
};

class SizedShape : public ::testing::TestWithParam<Sized> {};

TEST_P(SizedShape, LiesOnItsSurfaceWithOutwardNormalsAndGetsCoarserWithinItsError) {
    const Sized& s = GetParam();
    // An empty string means the size is accepted. Asserting it first stops the case before a mesh
    // is asked for.
    ASSERT_EQ(SizedShapes::Check(s.shape, s.size, s.round), "");
    auto full = Primitives::Shared(s.shape, Color{0.2f, 0.6f, 0.3f, 1}, s.size, s.round);
    ASSERT_FALSE(full->triangles.empty());
    auto distance = [&](const Vec3& p) {
        return SizedShapes::Distance(s.shape, s.size, s.round, p);
    };
    for (std::size_t i = 0; i < full->vertices.size(); ++i) {
        const Vec3& p = full->vertices[i];
        ASSERT_NEAR(distance(p), 0, 1e-4f) << "vertex " << i;
        // The normal points the way the distance grows fastest.
        const float e = 1e-3f;
        // Central difference over a span of 2e: an outward unit normal gains about 0.002 here, an
        // inward one loses as much. The bound of 0.0019 allows a tilt of roughly 18 degrees, for
        // facets and rounding.
        EXPECT_GT(distance(p + full->normals[i] * e) - distance(p - full->normals[i] * e), 1.9f * e)
            << "normal of vertex " << i;
    }
    ASSERT_GE(full->details.size(), 2u);
    // Starting from the full mesh makes the first detail prove itself coarser than that too; each
    // later one is held against the one before.
    std::size_t triangles = full->triangles.size();
    float error = 0;
    for (const Mesh::Detail& d : full->details) {
        EXPECT_LT(d.mesh->triangles.size(), triangles);
        EXPECT_GE(d.error, error);
        triangles = d.mesh->triangles.size();
        error = d.error;
        // Strays to either side count, hence the absolute value; the small addition absorbs float
        // rounding.
        for (const Vec3& p : d.mesh->vertices) EXPECT_LE(std::abs(distance(p)), d.error + 1e-5f);
    }
    // Compares the pointers, so an equal but separately built mesh would fail.
    EXPECT_EQ(Primitives::Shared(s.shape, Color{0.2f, 0.6f, 0.3f, 1}, s.size, s.round), full)
        << "one mesh for one shape, size and colour";
    EXPECT_NE(Primitives::Shared(s.shape, Color{0.2f, 0.6f, 0.3f, 1}, s.size * 1.5f, s.round),
              full);
}

// Includes the limits still accepted: a round of 0.1 is exactly half the 0.2 side, and a limb of
// length 0 is a ball.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizedShape,
    ::testing::Values(Sized{"rounded box", "roundedBox", {0.4f, 0.3f, 0.2f}, 0.06f},
                      Sized{"rounded box round as a ball", "roundedBox", {0.2f, 0.2f, 0.2f}, 0.1f},
                      Sized{"tapering limb", "limb", {0.07f, 0.05f, 0.42f}, 0},
                      Sized{"widening limb", "limb", {0.04f, 0.06f, 0.25f}, 0},
                      Sized{"ball of a limb", "limb", {0.05f, 0.05f, 0}, 0},
                      Sized{"smile", "arc", {0.05f, 0.01f, 120}, 0},
                      Sized{"most of a ring", "arc", {0.3f, 0.05f, 270}, 0}),
    CaseName());

struct Wrong {
    std::string what;
    std::string shape;
    Vec3 size;
    float round;
    // A fragment of the expected reason, not its whole wording.
    std::string says;
};

class WrongSize : public ::testing::TestWithParam<Wrong> {};

TEST_P(WrongSize, IsRefusedWithTheReason) {
    const Wrong& w = GetParam();
    // An accepted size fails here as well, since its empty reason contains no fragment.
    EXPECT_NE(SizedShapes::Check(w.shape, w.size, w.round).find(w.says), std::string::npos)
        << SizedShapes::Check(w.shape, w.size, w.round);
}

// In the too-round box, 0.06 exceeds half of the 0.1 side, which is 0.05.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongSize,
    ::testing::Values(
        Wrong{"box without size", "roundedBox", {0, 1, 1}, 0.1f, "size above 0"},
        Wrong{
            "box rounder than it is thick", "roundedBox", {1, 1, 0.1f}, 0.06f, "half its smallest"},
        Wrong{"box without round", "roundedBox", {1, 1, 1}, 0, "round above 0"},
        Wrong{"limb without radius", "limb", {0, 0.1f, 0.3f}, 0, "two radii"},
        Wrong{"limb of negative length", "limb", {0.1f, 0.1f, -1}, 0, "length of 0 or more"},
        Wrong{"arc of no turn", "arc", {0.1f, 0.01f, 0}, 0, "degrees"},
        Wrong{"arc past a turn", "arc", {0.1f, 0.01f, 400}, 0, "degrees"}),
    CaseName());
}  // namespace
