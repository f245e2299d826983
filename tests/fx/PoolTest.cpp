/*
 * Checks how Pool hands out, takes back and forgets instances made from templates. A request names
 * a component type and a template; the pool reuses a free instance from that template's list or
 * makes another one. An instance becomes free through Inactive, called by the test or by a played
 * particle when its time is over. The fixture writes three small templates to the content store
 * and steps the world by hand, since timed release and delayed destruction need frames to pass.
 */
#include <gtest/gtest.h>

#include "fx/Pool.h"
#include "fx/PoolParticle.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// A pooled type that no template carries.
struct OtherPooled : PoolObject {};

// Splash has a lifetime of 0.5 and a looping particle system, spark only the pooled component, and
// plain none, which makes it the template that the pool must refuse.
struct Pooling : ContentFixture, ::testing::Test {
    Pooling() {
        Write("fx/splash", R"({ "name": "Splash", "position": [1, 2, 3],
            "components": [ { "type": "PoolParticle", "disappearTime": 0.5,
                              "particleSystems": [ { "ref": "Drops", "component": "ParticleSystem" } ] } ],
            "children": [ { "name": "Drops", "components": [ { "type": "ParticleSystem", "loop": true } ] } ] })");
        Write("fx/spark", R"({ "name": "Spark", "components": [ { "type": "PoolParticle" } ] })");
        Write("fx/plain", R"({ "name": "Plain" })");
    }
    // The pool keys its lists by template address, so reuse depends on the store giving the same
    // pointer for the same name on each call.
    const Prefab* T(const char* name) { return store.Get<Prefab>(name).get(); }
    Pool pool{w.world};
};
}  // namespace

TEST_F(Pooling, HandsOutNewInstancesWhileAllAreInUseAndTheOldestFreeOneFirst) {
    auto* first = pool.GetObj<PoolParticle>(T("fx/splash"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GameObj(), &first->Owner());
    EXPECT_EQ(first->Transf(), &first->GetTransform());
    EXPECT_EQ(first->Status(), PoolObjectStatus::Active);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    auto* second = pool.GetObj<PoolParticle>(T("fx/splash"));
    auto* third = pool.GetObj<PoolParticle>(T("fx/splash"));
    EXPECT_NE(first, second);
    // Third is freed before first, yet first is handed out first: the order is that of creation,
    // not of release.
    third->Inactive();
    first->Inactive();
    EXPECT_FALSE(first->Owner().ActiveSelf());
    EXPECT_EQ(first->Status(), PoolObjectStatus::Inactive);
    EXPECT_EQ(pool.GetObj<PoolParticle>(T("fx/splash")), first);
    EXPECT_TRUE(first->Owner().ActiveSelf());
    EXPECT_EQ(pool.GetObj<PoolParticle>(T("fx/splash")), third);
}

TEST_F(Pooling, TemplatesOfOneClassKeepSeparateLists) {
    auto* splash = pool.GetObj<PoolParticle>(T("fx/splash"));
    splash->Inactive();
    auto* spark = pool.GetObj<PoolParticle>(T("fx/spark"));
    EXPECT_NE(spark, splash);
    EXPECT_EQ(spark->Name(), "Spark");
}

TEST_F(Pooling, UnderAParentTheInstanceKeepsItsWorldPose) {
    auto& parent = w.Create("Level");
    // The parent is shifted and turned so that a pose kept in local terms would show: the instance
    // must still stand at the template's (1, 2, 3) in the world.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto* splash = pool.GetObj<PoolParticle>(T("fx/splash"), parent.GetTransform());
    EXPECT_EQ(splash->GetTransform().Parent(), &parent.GetTransform());
    Vec3 p = splash->GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
}

TEST_F(Pooling, NoTemplateOrTheWrongTypeYieldsNothing) {
    EXPECT_EQ(pool.GetObj<PoolParticle>(nullptr), nullptr);
    LogCapture log;
    EXPECT_EQ(pool.GetObj<PoolParticle>(T("fx/plain")), nullptr);
    EXPECT_TRUE(log.Contains("has no pooled object"));
    // A refused request must leave no instance behind in the world.
    EXPECT_TRUE(w.world.Roots().empty());
}

TEST_F(Pooling, AFreeInstanceIsHandedOutOnlyAsItsOwnType) {
    auto* splash = pool.GetObj<PoolParticle>(T("fx/splash"));
    splash->Inactive();
    LogCapture log;
    // The free splash is in the list but is no OtherPooled. The request must neither wake it nor
    // add a second entry, which the status and the list size below confirm.
    EXPECT_EQ(pool.GetObj<OtherPooled>(T("fx/splash")), nullptr);
    EXPECT_TRUE(log.Contains("template 'fx/splash' has no pooled object of the asked type"));
    EXPECT_EQ(splash->Status(), PoolObjectStatus::Inactive);
    EXPECT_FALSE(splash->Owner().ActiveSelf());
    EXPECT_EQ(pool.GetObj<PoolObject>(T("fx/splash")), splash);  // its base type is fine
    EXPECT_EQ(pool.poolDict[T("fx/splash")].size(), 1u);
}

TEST_F(Pooling, DestroyedInstancesAreForgottenNotHandedOut) {
    auto* first = pool.GetObj<PoolParticle>(T("fx/splash"));
    first->Inactive();
    // Destroy takes effect at the end of the frame, so a step has to pass before the pool can meet
    // the dead entry.
    w.world.Destroy(first->Owner());  // its level went away
    w.Step();
    auto* next = pool.GetObj<PoolParticle>(T("fx/splash"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
    // One entry means that the dead instance was dropped from the list, not merely skipped.
    EXPECT_EQ(pool.poolDict[T("fx/splash")].size(), 1u);
}

TEST_F(Pooling, PlayedParticleIsFreeAgainAfterDisappearTimeWhateverItShows) {
    // The lifetime runs on scaled time: 45 steps give 45 × 0.02 × 0.5 = 0.45 s, still under 0.5,
    // and 10 more give 0.55 s. The drops loop and would never end by themselves, so only the time
    // can free the instance.
    w.world.GetTime().timeScale = 0.5f;
    auto* splash = pool.GetObj<PoolParticle>(T("fx/splash"));
    splash->Play({4, 5, 6});
    EXPECT_FLOAT_EQ(splash->GetTransform().Position().y, 5);
    auto* drops = splash->Owner().GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(drops, nullptr);
    EXPECT_TRUE(drops->IsPlaying());
    w.Step(45, 0.02f);  // 0.45 scaled seconds
    EXPECT_EQ(splash->Status(), PoolObjectStatus::Active);
    w.Step(10, 0.02f);
    EXPECT_EQ(splash->Status(), PoolObjectStatus::Inactive);
    EXPECT_FALSE(splash->Owner().ActiveSelf());
    EXPECT_EQ(pool.GetObj<PoolParticle>(T("fx/splash")), splash);
}
