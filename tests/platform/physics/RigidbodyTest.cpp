/*
 * Runs rigid bodies through fixed steps of 0.02 s and checks their velocity and pose, resting
 * contact, a hinge, and bodies that are disabled or refused. Most tests build a ball with one
 * helper, act on it through its Rigidbody or its transform, step, and read the transform back.
 * Poses travel both ways: a step writes the simulated pose to the transform, and a transform moved
 * from outside overrides the body's pose at the next step.
 */
#include <gtest/gtest.h>

#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {
struct Bodies : PhysicsFixture, ::testing::Test {
    // The fields are set before SetActive(true), because that is when the body enters the physics
    // world. The sphere keeps its default radius, which the resting heights below take to be 0.5.
    Rigidbody& Ball(Vec3 position, float mass, bool gravity) {
        auto& o = Make("ball", position);
        o.AddComponent<SphereCollider>();
        auto* body = o.AddComponent<Rigidbody>();
        body->mass = mass;
        body->useGravity = gravity;
        body->angularDrag = 0;
        o.SetActive(true);
        return *body;
    }
};
}  // namespace

// One step adds 10 * 0.02 / 2 = 0.1 to the velocity. The second step must add nothing, so the
// force has to be cleared after each step.
TEST_F(Bodies, ForceChangesVelocityByForceTimesStepOverMassForOneStep) {
    Rigidbody& body = Ball({0, 0, 0}, 2, false);
    body.AddForce({10, 0, -4});
    Steps();
    EXPECT_NEAR(body.Velocity().x, 10 * 0.02f / 2, 1e-6f);
    EXPECT_NEAR(body.Velocity().z, -4 * 0.02f / 2, 1e-6f);
    Steps();
    EXPECT_NEAR(body.Velocity().x, 0.1f, 1e-6f);  // the push lasted one step
}

TEST_F(Bodies, GravityPullsAndThePoseIsWrittenBack) {
    Rigidbody& body = Ball({0, 10, 0}, 1, true);
    Steps(50);  // one second
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body.GetTransform().Position().y, 10 - 0.5f * 9.81f, 0.15f);
}

// Ten steps at 5 m/s cover 1 m. The teleport puts z back to 0 but keeps the velocity, so one more
// step gives z = 0.1.
TEST_F(Bodies, SettingVelocityReplacesItAndMovingTheTransformTeleports) {
    Rigidbody& body = Ball({0, 0, 0}, 1, false);
    body.SetVelocity({0, 0, 5});
    Steps(10);
    EXPECT_NEAR(body.GetTransform().Position().z, 1, 1e-4f);
    body.GetTransform().SetPosition({3, 0, 0});
    Steps();
    EXPECT_NEAR(body.GetTransform().Position().x, 3, 1e-5f);
    EXPECT_NEAR(body.GetTransform().Position().z, 0.1f, 1e-4f);
    EXPECT_NEAR(body.Velocity().z, 5, 1e-5f);
}

// The ground's top is at -0.5 + 0.5 = 0, so the ball's centre comes to rest one radius above it.
TEST_F(Bodies, BodyRestsOnAStaticCollider) {
    auto& ground = Make("ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    ground.SetActive(true);
    Rigidbody& body = Ball({0, 2, 0}, 1, true);
    Steps(150);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
}

// The anchor is 1 above the centre in the body's own space, so the centre has to stay on a circle
// of radius 1 around (0, 1, 0).
TEST_F(Bodies, HingeHoldsABodyAtItsAnchor) {
    Rigidbody& body = Ball({0, 0, 0}, 1, true);
    auto* hinge = body.Owner().AddComponent<HingeJoint>();
    hinge->anchor = {0, 1, 0};
    hinge->axis = {0, 0, 1};
    hinge->lowLimit = -180;
    hinge->highLimit = 180;
    body.SetVelocity({3, 0, 0});
    Steps(100);
    Vec3 p = body.GetTransform().Position();
    EXPECT_NEAR(Vec3::Distance(p, {0, 1, 0}), 1, 0.02f);
    EXPECT_NEAR(p.z, 0, 0.01f);  // it swings in the plane across the hinge's axis
    EXPECT_TRUE(hinge->IsConnected());
}

// A body still simulated would fall visibly in 20 steps, so an unchanged y shows it has left the
// simulation.
TEST_F(Bodies, DisabledBodyLeavesItsColliderBehindAsStatic) {
    Rigidbody& body = Ball({0, 0, 0}, 1, true);
    Steps();
    body.SetEnabled(false);
    float y = body.GetTransform().Position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, y);
    EXPECT_EQ(body.Owner().GetComponent<SphereCollider>()->AttachedRigidbody(), nullptr);
}

// The ray crosses the place of the refused box at z = 3 and has to find nothing. The capture is
// created first so that it hears both messages.
TEST_F(Bodies, ImpossibleSizesAndMassesAreLoggedAndLeftOut) {
    LogCapture log;
    auto& box = Make("Crate", {0, 0, 3});
    Box(box, {1, -1, 1});
    box.SetActive(true);
    auto& heavy = Make("Ghost", {0, 0, 0});
    heavy.AddComponent<Rigidbody>()->mass = 0;
    heavy.SetActive(true);
    Steps();
    EXPECT_TRUE(log.Contains("BoxCollider on 'Crate': field 'size' must be positive"));
    EXPECT_TRUE(log.Contains("Rigidbody on 'Ghost': field 'mass' must be positive"));
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, -1));
    EXPECT_FALSE(heavy.GetComponent<Rigidbody>()->InPhysicsWorld());
}

// The table ends at z = 4 and covers 3 to 5, while its first place covered -1 to 1. A static
// collider left at its old pose or bounds would let the ball fall past.
TEST_F(Bodies, AColliderMovedBeforeAnyBodyExistedStillHoldsABodyDroppedOnIt) {
    auto& table = Make("table", {0, -0.5f, 0});
    Box(table, {2, 1, 2});
    table.SetActive(true);
    for (int i = 0; i < 40; ++i) {  // walks 4 m away while nothing in the world is dynamic
        table.GetTransform().SetPosition({0, -0.5f, 0.1f * static_cast<float>(i + 1)});
        Steps();
    }
    Rigidbody& body = Ball({0, 2, 4}, 1, true);
    Steps(150);
    EXPECT_NEAR(body.GetTransform().Position().y, 0.5f, 0.05f);
}
