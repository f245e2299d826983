#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/CaseName.h"

using namespace platform;

namespace {
// Along +Z from the origin: a trigger on layer 8 at z = 5, a solid box on layer 0 at z = 10.
struct RayScene : PhysicsFixture {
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
        EXPECT_FALSE(hit) << hit->collider->Name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
}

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

TEST(PhysicsRaycast, SeesObjectsMovedThisFrameAndBodiesByTheirCollider) {
    PhysicsFixture f;
    auto& agent = f.Make("agent", {0, 0, 3});
    f.Box(agent, {1, 1, 1});
    agent.AddComponent<Rigidbody>()->isKinematic = true;
    agent.SetActive(true);
    f.Steps();
    agent.GetTransform().SetPosition({0, 0, 6});
    f.Steps();  // a fixed step syncs it
    f.w.world.GetTime().frameCount++;
    agent.GetTransform().SetPosition({0, 0, 8});  // moved after the step, in this frame
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, agent.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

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

TEST(PhysicsRaycast, WorldWithoutPhysicsHitsNothing) {
    TestWorld w;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, -1));
}
