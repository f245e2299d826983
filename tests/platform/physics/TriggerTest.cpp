/*
 * Checks when trigger enters fire, and on which side first, by comparing a journal shared by all
 * listeners with the expected lines. Tests move objects through their transforms, parents or
 * bodies, run fixed steps and then read the journal. It is never cleared within a test, so later
 * expectations repeat the earlier lines. A contact writes its lines when it begins, not while it
 * lasts, and the expected pairs start with the side of the object made first.
 */
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsFixture.h"

using namespace platform;
using Journal = std::vector<std::string>;

namespace {
struct Triggers : PhysicsFixture, ::testing::Test {};
}  // namespace

// Five steps of overlap give a single pair of lines. Only after the car has been away for a step
// does coming back count as a new beginning.
TEST_F(Triggers, EnterFiresOnBothSidesOncePerBeginning) {
    ListeningBox("zone", {0, 0, 0}, true);
    auto& car = ListeningBox("car", {5, 0, 0}, false);
    Steps(3);
    EXPECT_TRUE(journal.empty());

    car.GetTransform().SetPosition({0.5f, 0, 0});
    Steps(5);
    EXPECT_EQ(journal, (Journal{"zone+car", "car+zone"}));

    car.GetTransform().SetPosition({5, 0, 0});
    Steps(2);
    car.GetTransform().SetPosition({-0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(journal, (Journal{"zone+car", "car+zone", "zone+car", "car+zone"}));
}

// The solids c and d overlap by half a unit just as a and b do, yet write nothing, because at
// least one side of a pair has to be a trigger.
TEST_F(Triggers, TwoTriggersMeetAndTwoSolidsDoNot) {
    ListeningBox("a", {0, 0, 0}, true);
    ListeningBox("b", {0.5f, 0, 0}, true);
    ListeningBox("c", {10, 0, 0}, false);
    ListeningBox("d", {10.5f, 0, 0}, false);
    Steps();
    EXPECT_EQ(journal, (Journal{"a+b", "b+a"}));
}

TEST_F(Triggers, OverlappingBoundsWithoutPenetrationIsNoEnter) {
    // A sphere off the box's corner: their bounding boxes overlap, the shapes do not.
    ListeningBox("zone", {0, 0, 0}, true);
    // The sphere's bounds start at 0.4 and the box ends at 0.5, but the corner (0.5, 0.5) is 0.566
    // from the centre, beyond the radius of 0.5. At (0.8, 0.5) the nearest point of the box is
    // only 0.3 away, which is an enter.
    auto& ball = Make("ball", {0.9f, 0.9f, 0});
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    Listen(ball);
    ball.SetActive(true);
    Steps(2);
    EXPECT_TRUE(journal.empty());
    ball.GetTransform().SetPosition({0.8f, 0.5f, 0});
    Steps();
    EXPECT_EQ(journal, (Journal{"zone+ball", "ball+zone"}));
}

// The car moves into the zone while its collider is off, so the later enter comes from enabling
// alone, with no movement.
TEST_F(Triggers, DisabledColliderNeverEntersAndReEnablingBeginsAgain) {
    auto& zone = ListeningBox("zone", {0, 0, 0}, true);
    auto& car = ListeningBox("car", {5, 0, 0}, false);
    auto* carBox = car.GetComponent<BoxCollider>();
    carBox->SetEnabled(false);
    car.GetTransform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(journal.empty());

    carBox->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(journal, (Journal{"zone+car", "car+zone"}));

    // Disabling ends the contact: while it stays in place, enabling it is a new beginning.
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps();
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    Steps();
    // Two lines from the first meeting and two from the second.
    EXPECT_EQ(journal.size(), 4u);
}

// A contact belongs to the collider and not to its object: the replacement on the same spot has to
// enter anew, although neither object has moved.
TEST_F(Triggers, DestroyedColliderEndsItsContacts) {
    ListeningBox("zone", {0, 0, 0}, true);
    auto& car = ListeningBox("car", {0, 0, 0}, false);
    Steps();
    ASSERT_EQ(journal.size(), 2u);
    w.world.Destroy(*car.GetComponent<BoxCollider>());
    Steps();
    Box(car, {1, 1, 1});  // a new collider on the same object, on the same spot
    Steps();
    EXPECT_EQ(journal, (Journal{"zone+car", "car+zone", "zone+car", "car+zone"}));
}

// The zone's journal writes its line and then runs the handler, which turns the car's collider
// off. The car's side must be checked again after that call, or it would still write its line.
TEST_F(Triggers, AHandlerThatDisablesTheOtherColliderSilencesItsSide) {
    auto& zone = ListeningBox("zone", {0, 0, 0}, true);
    auto& car = ListeningBox("car", {0, 0, 0}, false);
    zone.GetComponent<TriggerJournal>()->onEnter = [](Collider& other) { other.SetEnabled(false); };
    (void)car;
    Steps();
    EXPECT_EQ(journal, (Journal{"zone+car"}));
}

// The two boxes share a centre and so overlap fully; if colliders of one object could meet, the
// journal would hold "chaser+chaser". Gravity is off so that the body stays where it is.
TEST_F(Triggers, ATriggerAndASolidOnTheSameObjectDoNotMeet) {
    auto& chaser = Make("chaser", {0, 0, 0});
    Box(chaser, {1, 1, 1});
    Box(chaser, {2, 2, 2}, true);
    chaser.AddComponent<Rigidbody>()->useGravity = false;
    Listen(chaser);
    chaser.SetActive(true);
    Steps(2);
    EXPECT_TRUE(journal.empty());
}

// Steps of 0.1 from 0.05 give 1.95 and then 2.05, so no position lands on 2.0, where the faces
// would only touch. The enter has to come in the very step that reaches 2.05, since the loop stops
// at the first journal line.
TEST_F(Triggers, KinematicBodyMovedToAPositionEntersATrigger) {
    ListeningBox("finish", {0, 0, 3}, true);
    auto& runner = Make("runner", {0, 0, 0.05f});
    Box(runner, {1, 1, 1});
    auto* body = runner.AddComponent<Rigidbody>();
    body->isKinematic = true;
    Listen(runner);
    runner.SetActive(true);
    for (int i = 0; i < 40 && journal.empty(); ++i) {
        // Each target is built from the transform, so the runner advances only because the step
        // writes the body's pose back.
        body->MovePosition(runner.GetTransform().Position() + Vec3{0, 0, 0.1f});
        Steps();
    }
    EXPECT_EQ(journal, (Journal{"finish+runner", "runner+finish"}));
    // Entering: the near face of the trigger is at z = 2.5, the runner's far face at z + 0.5.
    EXPECT_NEAR(runner.GetTransform().Position().z, 2.05f, 1e-3f);
}

// Two seconds of fall cover almost 20 m, so the girl passes right through the trigger, whose
// underside is at -3.5, and still enters it just once.
TEST_F(Triggers, FallingBodyEntersATriggerBelowIt) {
    ListeningBox("ground", {0, -3, 0}, true, {10, 1, 10});
    auto& girl = Make("girl", {0, 0, 0});
    auto* capsule = girl.AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.6f;
    girl.AddComponent<Rigidbody>();
    Listen(girl);
    girl.SetActive(true);
    Steps(100);
    EXPECT_EQ(journal, (Journal{"ground+girl", "girl+ground"}));
    EXPECT_LT(girl.GetTransform().Position().y, -3.0f);  // triggers do not hold bodies up
}

// Only the parent's transform is written, so the sync has to notice a change that reaches the
// collider through the hierarchy. Both start at x = 10, so the mattress lands on the zone when the
// team moves to 0.
TEST_F(Triggers, ObjectMovedWithItsParentIsSynced) {
    ListeningBox("zone", {0, 0, 0}, true);
    auto& team = w.Create("team");
    team.GetTransform().SetPosition({10, 0, 0});
    auto& mattress = Make("mattress", {10, 0, 0}, &team);
    Box(mattress, {1, 1, 1});
    Listen(mattress);
    mattress.SetActive(true);
    Steps();
    team.GetTransform().SetPosition({0, 0, 0});
    Steps();
    EXPECT_EQ(journal, (Journal{"zone+mattress", "mattress+zone"}));
}

TEST_F(Triggers, IgnoredLayersDoNotMeetUntilRestored) {
    auto& zone = ListeningBox("zone", {0, 0, 0}, true);
    auto& car = ListeningBox("car", {5, 0, 0}, false);
    auto& van = ListeningBox("van", {5, 5, 0}, false);
    zone.SetLayer(3);
    car.SetLayer(4);
    van.SetLayer(5);
    // The pair has no order: it is set as (4, 3) and read as (3, 4). The van on layer 5 shows that
    // the zone still meets other layers.
    physics.IgnoreLayerCollision(4, 3);
    EXPECT_FALSE(physics.LayersCollide(3, 4));
    EXPECT_TRUE(physics.LayersCollide(3, 5));
    car.GetTransform().SetPosition({0.5f, 0, 0});
    van.GetTransform().SetPosition({-0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(journal, (Journal{"zone+van", "van+zone"}));

    // While they overlap: restoring the layers begins the contact, ignoring them ends it.
    physics.IgnoreLayerCollision(3, 4, false);
    Steps();
    EXPECT_EQ(journal, (Journal{"zone+van", "van+zone", "zone+car", "car+zone"}));
    physics.IgnoreLayerCollision(3, 4);
    Steps();
    physics.IgnoreLayerCollision(3, 4, false);
    Steps();
    // Ignoring the layers for one step ended the contact, so restoring them adds a third pair to
    // the four lines above.
    EXPECT_EQ(journal.size(), 6u);
}
