/*
 * Checks ShapesOverlap directly on Bullet shapes and transforms, with no physics world. Each row
 * puts the first shape at the origin and the second at an offset, turned if an axis is given, and
 * the test asks in both argument orders, which have to agree. The result is optional: empty when
 * the pair has no exact test, otherwise whether the shapes overlap, with mere touching counted as
 * apart.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/ShapeOverlap.h"
#include "support/CaseName.h"

using platform::ShapesOverlap;

namespace {

enum class Kind { Box, Sphere, Capsule, Cylinder };

// A unit box (1 x 1 x 1), a sphere of radius 0.5, a capsule of radius 0.5 with a straight part
// of 1 along y, and a cylinder (no exact test).
std::unique_ptr<btCollisionShape> Make(Kind kind) {
    switch (kind) {
        case Kind::Box: {
            // Bullet takes half extents, so 0.5 on each axis gives edges of 1.
            auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            box->setMargin(0.04f);  // the full size counts, not the size less the margin
            return box;
        }
        case Kind::Sphere:
            return std::make_unique<btSphereShape>(0.5f);
        case Kind::Capsule:
            // The second argument is the straight part alone, so the whole capsule reaches 0.5 +
            // 0.5 = 1 above and below its centre.
            return std::make_unique<btCapsuleShape>(0.5f, 1.0f);
        case Kind::Cylinder:
            return std::make_unique<btCylinderShape>(btVector3(0.5f, 0.5f, 0.5f));
    }
    return nullptr;
}

struct OverlapCase {
    const char* what;
    Kind a;
    Kind b;
    btVector3 at;        // b's centre; a sits at the origin
    btVector3 turnAxis;  // b's rotation (none when zero)
    float turnDegrees;
    int expected;  // kOverlap, kApart or kNoTest
};

struct Overlaps : ::testing::TestWithParam<OverlapCase> {};

}  // namespace

TEST_P(Overlaps, MatchTheGeometry) {
    const OverlapCase& c = GetParam();
    auto a = Make(c.a);
    auto b = Make(c.b);
    btTransform placeA = btTransform::getIdentity();
    btTransform placeB(btQuaternion::getIdentity(), c.at);
    // A zero axis cannot be normalized, so such rows skip the rotation and keep the identity.
    if (c.turnAxis.length2() > 0)
        placeB.setRotation(
            btQuaternion(c.turnAxis.normalized(), c.turnDegrees * SIMD_RADS_PER_DEG));
    auto result = ShapesOverlap(*a, placeA, *b, placeB);
    auto swapped = ShapesOverlap(*b, placeB, *a, placeA);
    // Both results are checked for a value before they are read, and a row without a test returns
    // before the dereferences.
    ASSERT_EQ(result.has_value(), c.expected >= 0);
    ASSERT_EQ(swapped.has_value(), c.expected >= 0);
    if (c.expected < 0) return;
    EXPECT_EQ(*result, c.expected == 1);
    EXPECT_EQ(*swapped, c.expected == 1);
}

using enum Kind;
// The test body depends on these numbers: a negative one means an empty result, and 1 means true.
constexpr int kApart = 0, kOverlap = 1, kNoTest = -1;

INSTANTIATE_TEST_SUITE_P(
    Physics, Overlaps,
    ::testing::Values(
        OverlapCase{"boxes overlapping", Box, Box, {0.9f, 0, 0}, {0, 0, 0}, 0, kOverlap},
        OverlapCase{"boxes touching faces", Box, Box, {1, 0, 0}, {0, 0, 0}, 0, kApart},
        OverlapCase{"boxes apart", Box, Box, {0, 0, 1.2f}, {0, 0, 0}, 0, kApart},
        // Turned boxes that only the cross product of two edges separates.
        OverlapCase{"turned boxes edge to edge", Box, Box, {1.2f, 1.2f, 0}, {1, 1, 0}, 60, kApart},
        OverlapCase{
            "askew boxes edge to edge", Box, Box, {0.9f, 0.9f, 0.9f}, {1, 2, 3}, 50, kApart},
        OverlapCase{"turned corner into a face", Box, Box, {1.15f, 0, 0}, {0, 0, 1}, 45, kOverlap},
        OverlapCase{
            "turned corner short of a face", Box, Box, {1.25f, 0, 0}, {0, 0, 1}, 45, kApart},
        OverlapCase{"sphere off a box corner", Box, Sphere, {0.9f, 0.9f, 0}, {0, 0, 0}, 0, kApart},
        OverlapCase{
            "sphere into a box face", Box, Sphere, {0.95f, 0.2f, 0}, {0, 0, 0}, 0, kOverlap},
        OverlapCase{"spheres overlapping", Sphere, Sphere, {0.99f, 0, 0}, {0, 0, 0}, 0, kOverlap},
        OverlapCase{"spheres touching", Sphere, Sphere, {1, 0, 0}, {0, 0, 0}, 0, kApart},
        OverlapCase{
            "sphere beside a capsule", Sphere, Capsule, {0.95f, 0.4f, 0}, {0, 0, 0}, 0, kOverlap},
        OverlapCase{"sphere above a capsule", Sphere, Capsule, {0, 2.05f, 0}, {0, 0, 0}, 0, kApart},
        OverlapCase{"turned capsule", Sphere, Capsule, {1.3f, 0, 0}, {0, 0, 1}, 90, kOverlap},
        OverlapCase{"box and capsule", Box, Capsule, {0, 0, 0}, {0, 0, 0}, 0, kNoTest},
        OverlapCase{"cylinder", Sphere, Cylinder, {0, 0, 0}, {0, 0, 0}, 0, kNoTest}),
    CaseName());
