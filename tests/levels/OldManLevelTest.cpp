// The old man level in process: the cars' loop, their contact rules, the crossing and how
// the level ends.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "aiming/Player.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "fx/SoundManager.h"
#include "levels/oldman/LevelSetupOldMan.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "support/Canvas.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "support/TempDir.h"

using namespace platform;
using LevelSetupOldMan::PassingVehicle;
using LevelSetupOldMan::SpeedAgentOldMan;

namespace {
// The level content's view angles: rotX and rotY1.

class OldManLevel : public LevelFixture {
protected:
    OldManLevel() : LevelFixture(LevelNumberOf("oldman")) {}

    ::LevelSetupOldMan::LevelSetupOldMan& OldManSetup() {
        // The cast is not checked at run time: it holds because this fixture loads the old man
        // level, whose setup is of this class.
        return static_cast<::LevelSetupOldMan::LevelSetupOldMan&>(
            *LevelManager::Instance()->GetLevelSetup());
    }
    SpeedAgentOldMan& Man() { return *Obj("OldMan").GetComponent<SpeedAgentOldMan>(); }
    // Frames until the old man has crossed, with no car on the road.
    void Win() {
        // Call this after the crossing has started: that start puts the cars back on their runs,
        // so cars stopped before it would drive again.
        for (auto& car : OldManSetup().PassingVehicles()) car->StopRunning();
        Man().SetSpeed(2.5f);  // the level's speed-up factor, to be quick
        UntilDecided();
    }
    // Frames until the red car has hit him.
    void Lose() { UntilDecided(); }

    PassingVehicle& Car(const std::string& name) {
        return *Obj("Traffic/" + name).GetComponent<PassingVehicle>();
    }
    float Z(const std::string& car) { return Obj("Traffic/" + car).GetTransform().Position().z; }
    // Runs until the crossing starts.
    void ToCrossing() {
        // The crossing is waited for by its phase, for 600 frames at most, rather than taken to
        // begin with the tap.
        Tap();
        Until(GamePhase::SpeedManipulation, 600);
    }
};
}  // namespace

TEST_F(OldManLevel, CarsLoopFromTheirPlacesIgnoringContactsBeforeTheTap) {
    float z = Z("CarA1");
    EXPECT_TRUE(Car("CarA1").IgnoresContacts());
    Seconds(1);
    EXPECT_NEAR(Z("CarA1"), z - 10, 0.2f) << "10 units a second towards -Z";
    // Ten seconds have passed after this: one run of 9 s and 1 s of the next. The car is thus
    // again where it was after the first second, 10 units from its place.
    Seconds(9);
    EXPECT_NEAR(Z("CarA1"), z - 10, 0.3f) << "a run lasts 9 s, then starts over";
}

TEST_F(OldManLevel, TheCrossingRestartsEveryCarAtItsAuthoredPlace) {
    float authored = Z("CarB2");
    // Two seconds of driving take the car well away from its place, so finding it there afterwards
    // shows a restart.
    Seconds(2);
    ToCrossing();
    EXPECT_NEAR(Z("CarB2"), authored, 0.2f);
    EXPECT_TRUE(Car("CarB2").IgnoresContacts());
    // The two waits lie on either side of the 0.3 s limit: 0.25 s is before it, 0.35 s after it.
    Seconds(0.25);
    EXPECT_TRUE(Car("CarB2").IgnoresContacts()) << "contacts count from 0.3 s on";
    Seconds(0.1);
    EXPECT_FALSE(Car("CarB2").IgnoresContacts());
}

TEST_F(OldManLevel, ACarTouchingTheOldManEarlyDoesNothing) {
    ToCrossing();
    // The old man stands in the red car's way right away.
    SceneObject& man = Obj("OldMan");
    // His walk is a routine that would go on moving him, so it is stopped before he is placed.
    Man().StopAllRoutines();
    Vec3 car = Obj("Traffic/CarA1").GetTransform().Position();
    man.GetTransform().SetPosition({car.x, 0, car.z - 3.5f});
    // In 0.2 s the car drives about 2 of the 3.5 units to his centre, and the time stays under the
    // 0.3 s in which contacts are ignored.
    Seconds(0.2);
    EXPECT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::SpeedManipulation);
}

TEST_F(OldManLevel, AfterTheHitTheCarStopsAndTheOneBehindStopsOnTouchingIt) {
    ToCrossing();
    Seconds(3.5);  // the red car hits him at about 2.75 s
    ASSERT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::Simulation);
    float stopped = Z("CarA1");
    Seconds(1);
    EXPECT_FLOAT_EQ(Z("CarA1"), stopped);
    EXPECT_TRUE(Car("CarA1").IgnoresContacts());
    float otherLane = Z("CarB1");
    Seconds(5);  // the blue car comes round in the same lane
    // Cars drive towards -Z, so the one behind has the greater z: about 4 more, measured between
    // the two centres.
    EXPECT_NEAR(Z("CarA2"), stopped + 4, 0.6f) << "stopped nose to tail";
    // Five seconds are not a whole number of 9 s runs, so a moving car cannot be back at the same
    // place by chance.
    EXPECT_NE(Z("CarB1"), otherLane) << "the other lane keeps going";
}

TEST_F(OldManLevel, SlowedForTheWholeCrossingHeNeedsTheTimeOverTheLowFactor) {
    ToCrossing();
    SpeedAgentOldMan& man = Man();
    // Keep him out of the traffic: only the timing is looked at here.
    for (auto& car : OldManSetup().PassingVehicles()) car->StopRunning();
    man.SetSpeed(0.5f);
    Vec3 start = man.GetTransform().Position();
    Seconds(2);
    // At the content's 1.2 units a second and a factor of 0.5, two seconds make 1.2 units; without
    // the factor they would make 2.4.
    EXPECT_NEAR(man.GetTransform().Position().x - start.x, 1.2f * 0.5f * 2, 0.05f);
}

namespace {
struct Ending {
    const char* what;
    bool victory;
    const char* popup;
};
}  // namespace

class OldManEnding : public OldManLevel, public ::testing::WithParamInterface<Ending> {};

TEST_P(OldManEnding, CarSoundsStopHalfASecondBeforeThePanelAndStayOff) {
    // A car sound every 0.3 s, so that one is playing whenever they are switched off.
    SoundManager::Timing() = {0.3f, 0};
    ToCrossing();
    GetParam().victory ? Win() : Lose();
    for (int i = 0; i < 600 && Phase() != GamePhase::EndGame; ++i) Frame();
    // One second more in the end phase leaves time for a car sound that starts after the panel
    // opens to get into the trace.
    Seconds(1);
    TraceLines lines = Traced();
    auto open = Find(lines, "popup", {{"name", GetParam().popup}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    const double opened = TimeOf(open);
    // The trace is read in time order, so once a stop has been seen, a later car sound that is not
    // a stop is a failure.
    bool stopped = false;
    for (const auto& e : Events(lines, "sound")) {
        if (e["name"].get<std::string>().rfind("Car", 0) != 0) continue;
        if (e["op"] == "stop") {
            stopped = true;
            EXPECT_NEAR(TimeOf(e), opened - 0.5, kFrame + 1e-6) << e.dump();
        } else {
            EXPECT_FALSE(stopped) << "a car sound after they were switched off: " << e.dump();
        }
    }
    // Without this, a trace with no stop at all would pass the loop.
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(SoundManager::Instance()->CarSoundsOn());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OldManEnding,
                         ::testing::Values(Ending{"victory", true, "PopupVictory"},
                                           Ending{"loss", false, "PopupLoss"}),
                         CaseName());

TEST_F(OldManLevel, OnVictoryEveryoneCelebratesFacingThePlayerAndTheViewFramesHim) {
    ToCrossing();
    Win();
    const Vec3 p = Player::Instance()->GetTransform().Position();
    auto celebrates = [&](SceneObject& figure, const std::string& animPath) {
        SCOPED_TRACE(figure.Name());
        Vec3 o = figure.GetTransform().Position();
        // atan2 measures from +X towards +Z, while a turn about Y starts at +Z and goes towards
        // +X, hence 90 minus the angle. A player straight along +Z gives 90 - 90 = 0, one along +X
        // gives 90 - 0 = 90. The factor turns radians into degrees.
        float facing = 90 - std::atan2(p.z - o.z, p.x - o.x) * 57.29578f;
        Vec3 euler = figure.GetTransform().EulerAngles();
        // The view glides off to frame him from the frame they turn in: a little off since.
        EXPECT_NEAR(AngleDiff(euler.y, facing), 0, 2.0f);
        // Turned about the vertical alone: they must stay upright even if the player stands
        // higher.
        EXPECT_NEAR(AngleDiff(euler.x, 0), 0, 0.1f);
        EXPECT_NEAR(AngleDiff(euler.z, 0), 0, 0.1f);
        EXPECT_EQ(Obj(animPath).GetComponent<Animator>()->CurrentState(), "Celebrate");
    };
    for (const std::string name : {"Bystander1", "Bystander2", "Bystander3"})
        celebrates(Obj("Bystanders/" + name), "Bystanders/" + name + "/Character/Figure");
    celebrates(Obj("OldMan"), "OldMan/Character/Figure");
    EXPECT_FALSE(Obj("OldMan/Character/Figure/WalkingFrame").ActiveSelf());
    EXPECT_EQ(Obj("OldMan").GetTransform().Position().y, 0);

    auto end = UntilEvent("endgame", 300);
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], true);
    Seconds(2);  // to the panel
    ExpectFramedAbovePanel("OldMan");
}

TEST_F(OldManLevel, AHitThrowsHisRagdollUpAndTheViewKeepsHimInIt) {
    ToCrossing();
    Lose();
    EXPECT_TRUE(Obj("OldMan/Character/Ragdoll").ActiveInHierarchy());
    EXPECT_FALSE(Obj("OldMan/Character/Figure").ActiveInHierarchy());
    // The path has a single step, so it matches when the frame hangs directly under the old man.
    // Together with the check that the ragdoll has none, this shows that it was moved out rather
    // than copied.
    Transform* walker = Obj("OldMan").GetTransform().Find("WalkingFrame");
    ASSERT_NE(walker, nullptr) << "the ragdoll's walking frame is left behind on the road";
    EXPECT_EQ(Obj("OldMan").GetTransform().Find("Character/Ragdoll/WalkingFrame"), nullptr);

    Transform& hips = Obj("OldMan/Character/Ragdoll/Hips").GetTransform();
    const float startY = hips.Position().y;
    float highest = startY;
    int outOfView = 0;
    // Up, down and onto the street.
    const JointStretch s = ThrownFor(120, "OldMan/Character", [&] {
        highest = std::max(highest, hips.Position().y);
        // In viewport coordinates the view spans 0 to 1 both ways and z is the distance in front
        // of the camera. A z of 0 or less means behind it, where x and y say nothing.
        const Vec3 at = Player::Instance()->Cam()->WorldToViewportPoint(hips.Position());
        outOfView += at.z <= 0 || at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1;
    });
    EXPECT_GT(highest, startY + 2) << "he flies up";
    // Landing hard on the street may pull a limb a few centimetres for a frame, no more.
    EXPECT_LT(s.worst, 0.08f) << s.bone << " came off its joint";
    EXPECT_EQ(outOfView, 0) << "frames his hips were out of view";
    EXPECT_FALSE(CanvasObject(game, "Aim").ActiveSelf()) << "no aim marker over him";
    UntilEvent("endgame", 300);
    Seconds(3);
    // His body: the walking frame the car carried off is not what the panel is about.
    ExpectFramedAbovePanel("OldMan/Character/Ragdoll/Hips");
}

namespace {
struct Contact {
    const char* what;
    const char* tag;
    bool theOldMan;  // the real old man rather than a bare collider with his tag
    bool levelEnds;
    bool carStops;
    bool meshColliderOn;
};
}  // namespace

class OldManCarContact : public OldManLevel, public ::testing::WithParamInterface<Contact> {};

TEST_P(OldManCarContact, WhatACarDoesDependsOnTheTagOfWhatItMeets) {
    const Contact& c = GetParam();
    ToCrossing();
    Seconds(0.35);  // contacts count from now on
    SceneObject& carObj = Obj("Traffic/CarB2");
    const Vec3 ahead = carObj.GetTransform().Position() + Vec3{0, 0, -4};
    if (c.theOldMan) {
        Man().StopAllRoutines();
        Obj("OldMan").GetTransform().SetPosition(ahead);
    } else {
        SceneObject& thing = game.GetWorld().CreateObject("Thing", &Level());
        thing.SetTag(c.tag);
        thing.GetTransform().SetPosition(ahead + Vec3{0, 0.7f, 0});
        thing.AddComponent<BoxCollider>();
    }
    Seconds(0.5);
    // Two readings half a second apart: a stopped car gives exactly the same z, a running one
    // moves about 5 units.
    const float z = Z("CarB2");
    Seconds(0.5);
    EXPECT_EQ(Z("CarB2") == z, c.carStops);
    EXPECT_EQ(Car("CarB2").IgnoresContacts(), c.carStops);
    EXPECT_EQ(carObj.GetComponent<MeshCollider>()->Enabled(), c.meshColliderOn);
    EXPECT_EQ(Phase(), c.levelEnds ? GamePhase::Simulation : GamePhase::SpeedManipulation);
}

// The first two rows share a tag and differ in one result: the tag is enough to stop the car, but
// the level ends with the real old man. An untagged thing leaves the car driving, with its
// contacts still counted.
INSTANTIATE_TEST_SUITE_P(
    Tags, OldManCarContact,
    ::testing::Values(Contact{"old man", "OldMan", true, true, true, true},
                      Contact{"old man tag alone", "OldMan", false, false, true, true},
                      Contact{"another car", "PassingVehicle", false, false, true, false},
                      Contact{"untagged", "Untagged", false, false, false, false}),
    CaseName());

TEST(OldManBystanders, EachIsScaredInOneOfTheFourHorrorStates) {
    const std::set<std::string> horror{"Horror01", "Horror02", "Horror03", "Horror04"};
    std::set<std::string> seen;
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        // A fresh data folder for each seed, so nothing saved by one game reaches the next. It is
        // declared before the game and so outlives it.
        TempDir dir;
        Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
                   .dataDir = dir.Path().string(),
                   .level = 1,
                   .seed = seed});
        Transform& level = LevelManager::Instance()->GetLevelSetup()->GetTransform();
        for (const std::string name : {"Bystander1", "Bystander2", "Bystander3"}) {
            const std::string& state = level.Find("Bystanders/" + name + "/Character/Figure")
                                           ->Owner()
                                           .GetComponent<Animator>()
                                           ->CurrentState();
            EXPECT_TRUE(horror.count(state)) << "seed " << seed << ", " << name << ": " << state;
            seen.insert(state);
        }
    }
    // Rules out a fixed choice, which would pass the check on membership: the 18 picks must give
    // at least two states.
    EXPECT_GT(seen.size(), 1u);
}

namespace {
struct RunStart {
    const char* what;
    bool restarted;
};
}  // namespace

class OldManCarBeyondTheStart : public ::testing::TestWithParam<RunStart>,
                                protected ContentFixture {};

TEST_P(OldManCarBeyondTheStart, WaitsAtTheStartForASecondThenDrives) {
    // Authored 10 units before the start of the run: one second early.
    SceneObject& car = Build(R"({ "name": "Car", "position": [2, 0, -100],
        "components": [ { "type": "PassingVehicle", "transf": { "ref": "." } } ] })");
    if (GetParam().restarted) {
        // 150 steps are 2.5 s at 60 a second: one second of waiting, then about 15 units of
        // driving, so the restart has something to undo.
        w.Step(150);
        car.GetComponent<PassingVehicle>()->StartRunning();
    }
    auto z = [&] { return car.GetTransform().Position().z; };
    EXPECT_FLOAT_EQ(z(), PassingVehicle::z0);
    w.Step(57);
    EXPECT_FLOAT_EQ(z(), PassingVehicle::z0) << "still waiting just before the second is up";
    // This makes 57 + 33 = 90 steps, or 1.5 s: one second at the start and half a second at 10
    // units a second, which gives the 5 below.
    w.Step(33);
    EXPECT_NEAR(z(), PassingVehicle::z0 - 5, 0.2f) << "half a second of driving";
}

INSTANTIATE_TEST_SUITE_P(Runs, OldManCarBeyondTheStart,
                         ::testing::Values(RunStart{"when the level is shown", false},
                                           RunStart{"when the crossing starts", true}),
                         CaseName());

TEST(OldManWalkingSpeed, ASpeedThatIsNotPositiveIsRefusedAtLoad) {
    // The speeds are JSON text, pasted after the field's name; zero is refused as well as a
    // negative value.
    for (const std::string speed : {"0", "-1.2"}) {
        SCOPED_TRACE(speed);
        const auto e = ContentFixture().Refusal(
            ContentFixture::OneComponent("SpeedAgentOldMan", R"("movingSpeed": )" + speed));
        ASSERT_TRUE(e) << "loaded";
        EXPECT_EQ(e->ObjectPath(), "Street/Thing") << e->what();
        EXPECT_EQ(e->Field(), "SpeedAgentOldMan.movingSpeed") << e->what();
    }
}
