#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {

struct Placement : PhysicsFixture, ::testing::Test {
    btCollisionObject& ObjectOf(const Collider& collider) {
        const btCollisionObjectArray& all = physics.Bullet().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            if (all[i]->getUserPointer() == &collider) return *all[i];
        ADD_FAILURE() << "the collider has no object of its own";
        return *all[0];
    }
    // The object's pose and its bounds in the broadphase, to the bit.
    std::string Bits(const Collider& collider) {
        btCollisionObject& o = ObjectOf(collider);
        btVector3 lo, hi;
        physics.Bullet().getBroadphase()->getAabb(o.getBroadphaseHandle(), lo, hi);
        const btTransform& t = o.getWorldTransform();
        std::string out;
        auto put = [&out](const btVector3& v) {
            float f[3] = {v.x(), v.y(), v.z()};
            out.append(reinterpret_cast<const char*>(f), sizeof f);
        };
        for (int r = 0; r < 3; ++r) put(t.getBasis()[r]);
        put(t.getOrigin());
        put(lo);
        put(hi);
        return out;
    }
};

struct Case {
    const char* what;
    Vec3 center;
    Quat turn;       // applied before the moves
    Vec3 newCenter;  // set between the moves
    Quat newTurn;    // set between the moves
};

}  // namespace

// A collider moved step by step stands exactly where one made at its last pose stands, whatever
// changed on the way (turn, offset, both or neither).
TEST_F(Placement, AMovedColliderStandsToTheBitWhereOneMadeThereStands) {
    const Quat tilt = Quat::Euler({0, 37, -12});
    const Quat other = Quat::Euler({-5, 200, 3});
    const Case cases[] = {
        {"moves only", {0, 0, 0}, Quat::Identity(), {0, 0, 0}, Quat::Identity()},
        {"turned, off centre", {0.3f, -0.7f, 0.11f}, tilt, {0.3f, -0.7f, 0.11f}, tilt},
        {"turns between moves", {0.3f, -0.7f, 0.11f}, tilt, {0.3f, -0.7f, 0.11f}, other},
        {"centre changes between moves", {0.3f, -0.7f, 0.11f}, tilt, {-1, 0.25f, 2}, tilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& moved = Make("moved", {1, 2, 3});
        moved.GetTransform().SetRotation(c.turn);
        BoxCollider& box = Box(moved, {0.5f, 1.8f, 0.5f});
        box.center = c.center;
        moved.SetActive(true);
        Vec3 at{1, 2, 3};
        for (int i = 0; i < 30; ++i) {
            at += Vec3{0.013f, -0.002f, 0.05f};
            moved.GetTransform().SetPosition(at);
            if (i == 15) {
                box.center = c.newCenter;
                moved.GetTransform().SetRotation(c.newTurn);
            }
            Steps();
        }
        // Placed there in one go, from elsewhere and turned otherwise (a new object's bounds
        // lack Bullet's contact margin until it first moves).
        auto& fresh = Make("fresh", {-4, 0, 0});
        fresh.GetTransform().SetRotation(Quat::Euler({1, 2, 3}));
        BoxCollider& same = Box(fresh, {0.5f, 1.8f, 0.5f});
        same.center = c.newCenter;
        fresh.SetActive(true);
        Steps();
        fresh.GetTransform().SetPositionAndRotation(at, c.newTurn);
        Steps();
        EXPECT_EQ(Bits(box), Bits(same));
        // And the bounds are the ones Bullet's own update gives that pose.
        const std::string synced = Bits(box);
        physics.Bullet().updateSingleAabb(&ObjectOf(box));
        EXPECT_EQ(Bits(box), synced);
        w.world.Destroy(moved);
        w.world.Destroy(fresh);
        Steps();
    }
}
