/*
 * Casts rays through small scenes and checks which collider is hit, how far away, at what point
 * and with what normal. Each scene sets its colliders up on inactive objects and then activates
 * them; the static Physics::Raycast is given no world, so it has to find the one the fixture made.
 * Two tables drive the parameterised tests, one for length, direction and layer mask, one for the
 * exact surface of each shape. The remaining tests move or reparent objects and cast again without
 * a step, so a cast has to see the transforms as they are at the call.
 */
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/CaseName.h"

using namespace platform;

namespace {
// Along +Z from the origin: a trigger on layer 8 at z = 5, a solid box on layer 0 at z = 10.
struct RayScene : PhysicsFixture {
    // Both boxes are 1 deep along z, so the faces the ray meets lie at 5 - 0.5 = 4.5 and 10 - 0.5
    // = 9.5, which are the distances the table expects.
    RayScene() {
        auto& aim = Make("aim", {0, 0, 5});
        aim.SetLayer(8);
        Box(aim, {1, 1, 1}, true);
        aim.SetActive(true);
        auto& wall = Make("wall", {0, 0, 10});
        Box(wall, {4, 4, 1});
        wall.SetActive(true);
    }
};

struct RayCase {
    const char* what;
    Vec3 direction;
    float maxDistance;
    int layerMask;
    const char* hit;  // nullptr: nothing
    float distance;
};

struct Raycasts : ::testing::TestWithParam<RayCase> {};
}  // namespace

TEST_P(Raycasts, FindTheNearestHitWithinLengthAndMask) {
    const RayCase& c = GetParam();
    RayScene scene;
    auto hit = Physics::Raycast({0, 0, 0}, c.direction, c.maxDistance, c.layerMask);
    if (!c.hit) {
        // The message is evaluated only when the expectation fails, that is when there is a hit,
        // so an empty result is not dereferenced here.
        EXPECT_FALSE(hit) << hit->collider->Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +z, so the hit's z equals its distance; a normal of
    // -1 in z points back towards the start of the ray.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
}

// Bit n of the mask stands for layer n: 256 is 1 << 8, ~256 is all layers but 8, -1 is all of
// them, and -5 equals ~4, which clears bit 2 alone. The direction of length 7 still expects 9.5,
// so distance counts world units and not multiples of the direction. A length of 4.4 ends just
// before the trigger's face at 4.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    ::testing::Values(
        RayCase{"nearest of two in the mask is the trigger", {0, 0, 1}, 100, -1, "aim", 4.5f},
        RayCase{"aim mask sees only layer 8", {0, 0, 1}, 100, 256, "aim", 4.5f},
        RayCase{"mask without layer 8 passes the trigger", {0, 0, 1}, 100, ~256, "wall", 9.5f},
        RayCase{"laser mask skips layer 2 only", {0, 0, 1}, 100, -5, "aim", 4.5f},
        RayCase{"direction need not be unit length", {0, 0, 7}, 100, ~256, "wall", 9.5f},
        RayCase{"too short to reach", {0, 0, 1}, 4.4f, -1, nullptr, 0},
        RayCase{"endless reaches", {0, 0, 1}, Mathf::Infinity, ~256, "wall", 9.5f},
        RayCase{"empty mask hits nothing", {0, 0, 1}, 100, 0, nullptr, 0},
        RayCase{"pointing away", {0, 0, -1}, 100, -1, nullptr, 0},
        RayCase{"zero direction", {0, 0, 0}, 100, -1, nullptr, 0},
        RayCase{"zero length", {0, 0, 1}, 0, -1, nullptr, 0}),
    CaseName());

// The last move comes after the last step, so the cast itself has to pick it up: 8 - 0.5 = 7.5,
// where the pose of the last step would give 5.5.
TEST(PhysicsRaycast, SeesObjectsMovedThisFrameAndBodiesByTheirCollider) {
    PhysicsFixture f;
    auto& agent = f.Make("agent", {0, 0, 3});
    f.Box(agent, {1, 1, 1});
    agent.AddComponent<Rigidbody>()->isKinematic = true;
    agent.SetActive(true);
    f.Steps();
    agent.GetTransform().SetPosition({0, 0, 6});
    f.Steps();  // a fixed step syncs it
    // Begins a new frame by hand without running the loop, so no fixed step can sync the next move
    // before the cast.
    f.w.world.GetTime().frameCount++;
    agent.GetTransform().SetPosition({0, 0, 8});  // moved after the step, in this frame
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, agent.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

// Both casts run under the same frame count, so syncing transforms once per frame is not enough:
// the second cast would still report 2.5 instead of 7.5.
TEST(PhysicsRaycast, ASecondCastInAFrameSeesWhatMovedAfterTheFirst) {
    PhysicsFixture f;
    auto& agent = f.Make("agent", {0, 0, 3});
    f.Box(agent, {1, 1, 1});
    agent.SetActive(true);
    f.Steps();
    f.w.world.GetTime().frameCount++;
    auto first = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    agent.GetTransform().SetPosition({0, 0, 8});  // moved by a routine between two casts
    auto second = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(second->distance, 7.5f, 1e-3f);
}

// No PhysicsWorld is built for this world, and the cast has to give an empty result rather than
// fail.
TEST(PhysicsRaycast, WorldWithoutPhysicsHitsNothing) {
    TestWorld w;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, -1));
}

namespace {
// One shape of each kind at z = 5, turned 90 degrees about x where that matters, cast at along
// +z from x = 0.3, y = 0.2.
enum class Shape { Box, Sphere, Capsule, Mesh };

// A negative distance marks a ray that starts inside the shape and has to pass through it; the
// normal is not read in that case.
struct ShapeCase {
    const char* what;
    Shape shape;
    float fromZ;
    float distance;  // < 0: nothing
    Vec3 normal;
};

struct ShapeRays : ::testing::TestWithParam<ShapeCase> {};
}  // namespace

// A wall stands behind each shape, so a ray that ignores the shape still hits something, at z = 10
// - 0.5 = 9.5. A cast from inside is thus checked by what it reaches next, not by an empty result.
TEST_P(ShapeRays, HitTheSurfaceExactlyAndNotFromInside) {
    const ShapeCase& c = GetParam();
    PhysicsFixture f;
    auto& o = f.Make("shape", {0, 0, 5});
    switch (c.shape) {
        case Shape::Box:
            f.Box(o, {1, 1, 1});
            break;
        case Shape::Sphere:
            o.AddComponent<SphereCollider>()->radius = 0.5f;
            break;
        case Shape::Capsule: {
            // Lying along x: the ray meets its side.
            auto* capsule = o.AddComponent<CapsuleCollider>();
            // Direction 0 is the x axis. With a height of 3 the ray at x = 0.3 meets the straight
            // part and not a rounded end.
            capsule->direction = 0;
            capsule->height = 3;
            break;
        }
        case Shape::Mesh: {
            // A square facing -z, tested by Bullet's own triangle test.
            auto* mesh = o.AddComponent<MeshCollider>();
            // The two triangles share the diagonal y = x, and the ray at x = 0.3, y = 0.2 falls
            // inside the first one, away from the shared edge.
            mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
            mesh->triangles = {0, 1, 2, 0, 2, 3};
            break;
        }
    }
    o.SetActive(true);
    auto& wall = f.Make("wall", {0, 0, 10});
    f.Box(wall, {4, 4, 1});
    wall.SetActive(true);
    auto hit = Physics::Raycast({0.3f, 0.2f, c.fromZ}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(hit);
    if (c.distance < 0) {
        EXPECT_EQ(hit->collider->Name(), "wall");
        EXPECT_NEAR(hit->point.z, 9.5f, 1e-4f);
        return;
    }
    EXPECT_EQ(hit->collider->Name(), "shape");
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.z, c.fromZ + c.distance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit->normal.z, c.normal.z, 1e-4f);
}

// The ray passes the sphere's centre at a squared offset of 0.09 + 0.04 = 0.13, so it enters
// sqrt(0.25 - 0.13) = 0.34641 before the centre, and the normal is (0.3, 0.2, -0.34641) / 0.5. For
// the capsule along x only y counts: sqrt(0.25 - 0.04) = 0.45826. The start at 4.8 is inside the
// sphere, since 0.13 + 0.04 = 0.17 is less than 0.25.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapeRays,
    ::testing::Values(ShapeCase{"box face", Shape::Box, 0, 4.5f, {0, 0, -1}},
                      ShapeCase{"sphere", Shape::Sphere, 0, 5 - 0.34641f, {0.6f, 0.4f, -0.69282f}},
                      ShapeCase{
                          "capsule side", Shape::Capsule, 0, 5 - 0.45826f, {0, 0.4f, -0.91652f}},
                      ShapeCase{"mesh", Shape::Mesh, 0, 5, {0, 0, -1}},
                      ShapeCase{"from inside a box", Shape::Box, 5, -1, {}},
                      ShapeCase{"from inside a sphere", Shape::Sphere, 4.8f, -1, {}},
                      ShapeCase{"from inside a capsule", Shape::Capsule, 5.2f, -1, {}}),
    CaseName());

// Box i is centred at z = 2i, so box1 has its near face at 1.5. Taking the first hit found instead
// of the nearest could report a farther box.
TEST(PhysicsRaycast, TheNearestOfManyInLineWins) {
    // Boxes along the ray, made far to near, so that the walk meets farther ones first too.
    PhysicsFixture f;
    for (int i = 20; i >= 1; --i) {
        auto& o = f.Make("box" + std::to_string(i), {0, 0, 2.0f * static_cast<float>(i)});
        f.Box(o, {1, 1, 1});
        o.SetActive(true);
    }
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "box1");
    EXPECT_NEAR(hit->distance, 1.5f, 1e-5f);
}

// The child's own position is never set after it is built; first its parent moves, then it gets a
// new parent, and no step follows either change. With a local offset of 0 it sits at z = 5 and
// then at z = 6, so its face is at 4.5 and then at 5.5.
TEST(PhysicsRaycast, SeesAColliderMovedByItsParentOrItsNewParent) {
    PhysicsFixture f;
    auto& parent = f.Make("parent", {0, 0, 3});
    parent.SetActive(true);
    auto& other = f.Make("other", {0, 0, 6});
    other.SetActive(true);
    auto& child = f.Make("child", {0, 0, 3}, &parent);
    f.Box(child, {1, 1, 1});
    child.SetActive(true);
    f.Steps();
    parent.GetTransform().SetPosition({0, 0, 5});
    auto moved = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    child.GetTransform().SetParent(&other.GetTransform(), false);  // keeps its local offset 0
    auto reparented = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(moved && reparented);
    EXPECT_NEAR(moved->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(reparented->distance, 5.5f, 1e-4f);
}
