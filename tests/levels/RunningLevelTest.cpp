// The running race in process: the runners' pace, the order of arrival and what each arrival
// does, the end of the level, the spectators and the checks on the race's content.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "aiming/FollowCamera.h"
#include "aiming/OutcomeCamera.h"
#include "aiming/Player.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/running/LevelSetupRunning.h"
#include "levels/running/Spectator.h"
#include "platform/anim/Animator.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "support/TempDir.h"

using namespace platform;
using LevelSetupRunning::Result;
using LevelSetupRunning::SpeedAgentRunner;

namespace {
// Plays the race frame by frame and judges it by the set-up's result, the runners' animator states
// and faces, and the text of the trace. A runner's object name is also its key in the trace, so
// one string finds both the object and its arrival. On the shipped level nothing moves until a
// tap, so the tests tap first, set speed factors next and then step frames until an arrival is
// traced. The content tests need no shipped level: they build small races from JSON, spoil a piece
// and compare the field and object path of the refusal. The timing test builds a race the same way
// and steps its world to the frame around the finish.
class RunningLevel : public LevelFixture {
protected:
    // The number is looked up by name, so the tests follow the race if its place in the level list
    // changes.
    RunningLevel() : LevelFixture(LevelNumberOf("running")) {}

    ::LevelSetupRunning::LevelSetupRunning& Race() {
        // The cast is unchecked: it holds because the constructor loaded the running level, and
        // another level number there would make it undefined behaviour.
        return static_cast<::LevelSetupRunning::LevelSetupRunning&>(
            *LevelManager::Instance()->GetLevelSetup());
    }
    // The component is dereferenced without a check, so the name must be that of an object that
    // carries a SpeedAgentRunner.
    SpeedAgentRunner& Runner(const std::string& name) {
        return *Obj(name).GetComponent<SpeedAgentRunner>();
    }
    Vec3 At(const std::string& name) { return Obj(name).GetTransform().Position(); }
    // The animator sits on the child named Figure, not on the runner's own object.
    const std::string& State(const std::string& name) {
        return Obj(name + "/Figure").GetComponent<Animator>()->CurrentState();
    }
    // The faces hang under the head bone, so this path must change along with the figure's
    // skeleton. It reads the face's own active flag, not that of its parents.
    bool Shown(const std::string& runner, const std::string& face) {
        return Obj(runner + "/Figure/Hips/Spine/Chest/Neck/Head/" + face).ActiveSelf();
    }
    // This name hides the base's Tap, so the call has to be qualified to reach the one that takes
    // a position.
    void Tap() { LevelFixture::Tap({360, 700}); }
    // Frames until the runner has arrived (at most 20 s).
    void UntilArrived(const std::string& name) {
        // The closing quote is part of the search text, so a longer name that starts the same way
        // does not match.
        const std::string needle = "\"runner\":\"" + name + "\"";
        // The whole trace is searched, not just its new lines: for a runner that arrived earlier,
        // no frame is stepped at all.
        for (int i = 0; i < 1200 && trace.str().find(needle) == std::string::npos; ++i) Frame();
        // A fatal assertion leaves just this helper; the calling test carries on with its next
        // line.
        ASSERT_NE(trace.str().find(needle), std::string::npos) << name << " never arrived";
    }
};
}  // namespace

TEST_F(RunningLevel, BeforeTheTapTheRunnersWaitAtTheStartWithTheHelpEffectOnTheMainOne) {
    const Vec3 main = At("MainRunner"), rival = At("Rival");
    Seconds(1);
    // Compared exactly: a single step of running would already change the position.
    EXPECT_EQ(At("MainRunner"), main);
    EXPECT_EQ(At("Rival"), rival);
    EXPECT_EQ(Race().GetResult(), Result::Undecided);
    EXPECT_TRUE(Obj("MainRunner/Help").GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(Shown("MainRunner", "HappyFace"));
    EXPECT_FALSE(Shown("MainRunner", "CryFace"));
}

TEST_F(RunningLevel, TheTapStartsEveryRunnerAndTheAimingAtOnce) {
    Tap();
    EXPECT_EQ(Phase(), GamePhase::SpeedManipulation);
    EXPECT_EQ(State("MainRunner"), "Run");
    EXPECT_EQ(State("Rival"), "Run");
    EXPECT_FALSE(Obj("MainRunner/Help").GetComponent<ParticleSystem>()->IsPlaying())
        << "the help effect stops when he sets off";
    // Looking the agents up by SpeedAgent asks nothing more of their type, so the same check
    // serves the two runners and FatKid.
    for (const char* agent : {"MainRunner", "Rival", "FatKid"})
        EXPECT_EQ(Obj(agent).GetComponent<SpeedAgent>()->Speed(), 1) << agent;
}

namespace {
struct Pace {
    const char* what;
    float factor;  // the runner's speed for the whole second
};
}  // namespace

class RunningPace : public RunningLevel, public ::testing::WithParamInterface<Pace> {};

// The square comes from the speed counting twice: the run's clock advances by runningSpeed a
// second, and the run's length on that clock is the distance divided by runningSpeed. At speed 2
// over 40 units the clock needs 20 and gains 2 a second, which is 10 s, or 4 units a second. The
// factor then scales that pace.
TEST_P(RunningPace, ARunnerCoversTheSquareOfItsRunningSpeedASecondTimesItsFactor) {
    Tap();
    SpeedAgentRunner& main = Runner("MainRunner");
    main.SetSpeed(GetParam().factor);
    const Vec3 from = At("MainRunner");
    Seconds(1);
    const float expected = main.RunningSpeed() * main.RunningSpeed() * GetParam().factor;
    // The tolerance is the travel of one and a half frames, since the start or end of the second
    // may fall on either side of a step. The added 1e-4 keeps it above zero for the stopped case,
    // where the expected distance is 0.
    EXPECT_NEAR(Vec3::Distance(from, At("MainRunner")), expected, expected * kFrame * 1.5f + 1e-4f);
    EXPECT_EQ(At("MainRunner").x, from.x) << "straight down the lane";
    EXPECT_EQ(At("MainRunner").y, from.y);
}

INSTANTIATE_TEST_SUITE_P(Factors, RunningPace,
                         ::testing::Values(Pace{"normal", 1}, Pace{"slowed", 0.4f},
                                           Pace{"sped up", 2.2f}, Pace{"stopped", 0}),
                         CaseName());

TEST_F(RunningLevel, AStoppedRunnerNeverArrivesUntilLetGo) {
    Tap();
    // Both runners are held, because an arrival of either would settle the result and end the
    // undecided state checked below.
    Runner("MainRunner").SetSpeed(0);
    Runner("Rival").SetSpeed(0);
    Seconds(20);
    EXPECT_EQ(Race().GetResult(), Result::Undecided);
    // The rival stays at 0, so the main runner cannot be beaten and the result does not depend on
    // their running speeds.
    Runner("MainRunner").SetSpeed(1);
    UntilArrived("MainRunner");
    EXPECT_EQ(Race().GetResult(), Result::Won);
}

namespace {
// One order of arrival with what must follow from it: result is what the set-up reports, victory
// is what the endgame event carries.
struct Order {
    const char* what;
    const char* first;
    const char* second;
    Result result;
    bool victory;
};
}  // namespace

class RunningOrder : public RunningLevel, public ::testing::WithParamInterface<Order> {};

TEST_P(RunningOrder, TheFirstCelebratesTheSecondCriesAndTheViewTurnsToTheMainRunner) {
    const Order& o = GetParam();
    Tap();
    Runner(o.first).SetSpeed(2.2f);  // whoever it is, the first to arrive
    UntilArrived(o.first);
    EXPECT_EQ(Race().GetResult(), o.result);
    EXPECT_EQ(State(o.first), "Celebrate");
    EXPECT_TRUE(Shown(o.first, "HappyFace"));
    EXPECT_FALSE(Shown(o.first, "CryFace"));
    // Finish points are named after their runners, as in RivalFinish for Rival.
    const Vec3 finish =
        Obj("FinishPoints/" + std::string(o.first) + "Finish").GetTransform().Position();
    EXPECT_NEAR(At(o.first).x, finish.x, 1e-4f);
    EXPECT_NEAR(At(o.first).z, finish.z, 1e-4f) << "he stands on his finish point";
    // These two checks fix the state between the arrivals: the result is already settled, yet the
    // race and the aiming go on until the second runner is in.
    EXPECT_EQ(State(o.second), "Run") << "the other one runs on";
    EXPECT_EQ(Phase(), GamePhase::SpeedManipulation) << "and the player may still aim";

    // The second runner keeps factor 1, so this wait covers the rest of his run at normal pace.
    UntilArrived(o.second);
    EXPECT_EQ(Race().GetResult(), o.result) << "the second arrival does not change it";
    EXPECT_EQ(State(o.second), "Cry");
    EXPECT_TRUE(Shown(o.second, "CryFace"));
    EXPECT_FALSE(Shown(o.second, "HappyFace"));
    EXPECT_EQ(State(o.first), "Celebrate");
    EXPECT_EQ(Phase(), GamePhase::Simulation);
    EXPECT_TRUE(Find(Traced(), "endgame").is_null()) << "not before the view has turned";

    // The event has to come within 600 frames of the second arrival, which leaves the view time to
    // turn.
    auto end = UntilEvent("endgame", 600);
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], o.victory);
    EXPECT_EQ(end["delay"], 2.0);
    // Two seconds is the delay the event has just announced, so the framing is checked when the
    // panel is due.
    Seconds(2);  // to the panel
    // The main runner is the one framed in both cases, also when he came second and lost.
    ExpectFramedAbovePanel("MainRunner");
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, RunningOrder,
    ::testing::Values(Order{"main runner first", "MainRunner", "Rival", Result::Won, true},
                      Order{"rival first", "Rival", "MainRunner", Result::Lost, false}),
    CaseName());

TEST_F(RunningLevel, ArrivingRunnersFaceThePlayerWhereverHeStands) {
    // Beside the finish, off to the right: not straight ahead along -Z; and kept there.
    Player::Instance()->GetTransform().SetPosition({6, 1.8f, -2});
    Level().GetComponent<FollowCamera>()->SetEnabled(false);
    Level().GetComponent<OutcomeCamera>()->SetEnabled(false);
    Tap();
    Runner("MainRunner").SetSpeed(2.2f);
    UntilArrived("MainRunner");
    UntilArrived("Rival");
    // The position is read back after both arrivals, so the expected directions start from where
    // the player really is by then.
    const Vec3 p = Player::Instance()->GetTransform().Position();
    for (const char* name : {"MainRunner", "Rival"}) {
        SCOPED_TRACE(name);
        const Vec3 o = At(name);
        // A runner looks along his local +Z axis, so turning that axis by his rotation gives the
        // direction he faces.
        const Vec3 forward = Obj(name).GetTransform().Rotation() * Vec3{0, 0, 1};
        // The direction is taken on the ground plane and scaled to length 1. With the player at x
        // 6, z -2, a runner at x 3, z 2 would have dx 3, dz -4 and length 5, and so must face
        // (0.6, -0.8).
        const float dx = p.x - o.x, dz = p.z - o.z, length = std::sqrt(dx * dx + dz * dz);
        EXPECT_NEAR(forward.x, dx / length, 1e-3f);
        EXPECT_NEAR(forward.z, dz / length, 1e-3f);
        // The player's position is 1.8 up, but the runner must turn about the vertical axis and
        // not tilt towards it.
        EXPECT_NEAR(forward.y, 0, 1e-4f);
    }
}

TEST_F(RunningLevel, AFinishPointAtTheStartArrivesOnTheFirstStep) {
    Transform& finish = Obj("FinishPoints/MainRunnerFinish").GetTransform();
    // A run of no length is the edge case here: the distance, and with it the run's duration, is
    // zero.
    finish.SetPosition(At("MainRunner"));
    Tap();
    EXPECT_EQ(Race().GetResult(), Result::Won) << "in the frame of the tap";
    EXPECT_EQ(State("MainRunner"), "Celebrate");
}

TEST_F(RunningLevel, TheHeightOfTheFinishPointIsIgnored) {
    Transform& finish = Obj("FinishPoints/RivalFinish").GetTransform();
    const Vec3 start = At("Rival");
    // Raised by 3 before the tap, so that the run starts with the finish point already out of
    // level.
    finish.SetPosition(finish.Position() + Vec3{0, 3, 0});
    Tap();
    // Checked on the way as well as at the end: a runner climbing gradually would show here, one
    // lifted on arrival would show below.
    Seconds(2);
    EXPECT_EQ(At("Rival").y, start.y);
    UntilArrived("Rival");
    EXPECT_EQ(At("Rival").y, start.y);
    const Vec3 end = finish.Position();
    // The finish point is compared with its height replaced by the runner's, so the distance is
    // the one along the ground.
    EXPECT_NEAR(Vec3::Distance(At("Rival"), {end.x, start.y, end.z}), 0, 1e-4f);
}

TEST(RunningSpectators, EachCheersInOneOfTheFourStates) {
    const std::set<std::string> cheering{"Extra01", "Extra02", "Extra03", "Extra04"};
    std::set<std::string> seen;
    // One race may leave a state undrawn by chance. Three seeds with at least eight spectators
    // each give 24 draws or more to cover four states.
    for (std::uint64_t seed : {1, 2, 3}) {
        // Declared before the game, so the data directory is removed after the game that uses it
        // is gone.
        TempDir dir;
        Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
                   .dataDir = dir.Path().string(),
                   .level = LevelNumberOf("running"),
                   .seed = seed});
        auto spectators = LevelManager::Instance()
                              ->GetLevelSetup()
                              ->Owner()
                              .GetComponentsInChildren<LevelSetupRunning::Spectator>();
        // Without this floor an empty list would pass the loop below without checking anything.
        ASSERT_GE(spectators.size(), 8u);
        for (auto* spectator : spectators) {
            const std::string& state = spectator->GetTransform()
                                           .Find("Figure")
                                           ->Owner()
                                           .GetComponent<Animator>()
                                           ->CurrentState();
            EXPECT_TRUE(cheering.count(state)) << "seed " << seed << ": " << state;
            seen.insert(state);
        }
    }
    // The loop shows that no other state occurs; equality of the sets shows that none of the four
    // is missing.
    EXPECT_EQ(seen, cheering) << "all four are drawn";
}

namespace {
// A race that must not load, with the place where the error has to point.
struct BadRace {
    const char* what;
    const char* field;  // where the error points: the set-up or a runner's field
    // Path of the object that carries the faulty component. It tells the runners apart, as the
    // field name is the same for both.
    const char* object;
    std::string json;
};

// Two runners under a set-up; each piece can be spoilt by a case.
std::string RaceJson(const std::string& setup, const std::string& main, const std::string& rival) {
    // The extra text lands behind the runner's own fields and must bring its leading comma. A null
    // for destinationTransf given there therefore repeats a key written earlier in the same
    // object. An empty text leaves a complete runner that is not the main one.
    auto runner = [](const std::string& name, const std::string& extra) {
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "SpeedAgentRunner",
            "transf": { "ref": "." }, "destinationTransf": { "ref": "../Finish" },
            "levelSetup": { "ref": "..", "component": "LevelSetupRunning" },
            "happyfaceObj": { "ref": "Figure/Happy" }, "cryfaceObj": { "ref": "Figure/Cry" },
            "anim": { "ref": "Figure", "component": "Animator" })" +
               extra + R"( } ], "children": [ { "name": "Figure", "components": [
            { "type": "Animator", "states": ["Run", "Celebrate", "Cry"] } ],
            "children": [ { "name": "Happy" }, { "name": "Cry" } ] } ] })";
    };
    // Both runners stand directly under the race, which is why their references reach the finish
    // as ../Finish and the set-up as two dots.
    return R"({ "name": "Race", "components": [ { "type": "LevelSetupRunning" )" + setup +
           R"( } ], "children": [ { "name": "Finish" }, )" + runner("A", main) + ", " +
           runner("B", rival) + " ] }";
}
// The sound lists of runners and agents, for cases whose fault lies elsewhere. A case about the
// lists themselves passes its own in this place.
const std::string kTwo = R"(, "runners": [ { "ref": "A" }, { "ref": "B" } ],
    "speedAgents": [ { "ref": "A" }, { "ref": "B" } ])";
}  // namespace

class RunningContent : public ::testing::TestWithParam<BadRace> {};

TEST_P(RunningContent, IsRefusedAtLoadNamingTheField) {
    const auto e = ContentFixture().Refusal(GetParam().json);
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->Field(), GetParam().field) << e->what();
    // Field and path are both needed: a fault in a runner points at Race/A or Race/B, while a
    // wrong number of main runners belongs to neither and points at Race.
    EXPECT_EQ(e->ObjectPath(), GetParam().object) << e->what();
}

// The second text goes to A and the third to B, so a runner's fault is reported at the path of the
// side it was put in: runningSpeed 0 in the third gives Race/B.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunningContent,
    ::testing::Values(
        BadRace{"one runner", "LevelSetupRunning.runners", "Race",
                RaceJson(R"(, "runners": [ { "ref": "A" } ])", R"(, "isMain": true)", "")},
        BadRace{"the same runner twice", "LevelSetupRunning.runners", "Race",
                RaceJson(R"(, "runners": [ { "ref": "A" }, { "ref": "A" } ])",
                         R"(, "isMain": true)", "")},
        BadRace{"no main runner", "LevelSetupRunning.runners", "Race", RaceJson(kTwo, "", "")},
        BadRace{"two main runners", "LevelSetupRunning.runners", "Race",
                RaceJson(kTwo, R"(, "isMain": true)", R"(, "isMain": true)")},
        BadRace{"an end turn past straight down", "LevelSetupRunning.rotXEnd", "Race",
                RaceJson(kTwo + R"(, "rotXEnd": 120)", R"(, "isMain": true)", "")},
        BadRace{"a running speed of zero", "SpeedAgentRunner.runningSpeed", "Race/B",
                RaceJson(kTwo, R"(, "isMain": true)", R"(, "runningSpeed": 0)")},
        BadRace{"a negative running speed", "SpeedAgentRunner.runningSpeed", "Race/B",
                RaceJson(kTwo, R"(, "isMain": true)", R"(, "runningSpeed": -2)")},
        BadRace{"no finish point", "SpeedAgentRunner.destinationTransf", "Race/B",
                RaceJson(kTwo, R"(, "isMain": true)", R"(, "destinationTransf": null)")},
        BadRace{"no crying face", "SpeedAgentRunner.cryfaceObj", "Race/A",
                RaceJson(kTwo, R"(, "isMain": true, "cryfaceObj": null)", "")}),
    CaseName());

// The counterpart to the refusals: the same builder with nothing spoilt loads, so those cases fail
// by their fault and not by the common text.
TEST(RunningContentCheck, AGoodRaceLoads) {
    ContentFixture f;
    EXPECT_NO_THROW(f.Build(RaceJson(kTwo, R"(, "isMain": true)", "")));
}

TEST(RunningContentCheck, RunnersAndSpectatorsNeedTheirAnimationStates) {
    const auto e = ContentFixture().Refusal(R"({ "name": "Stand", "children": [
        { "name": "Fan", "components": [
            { "type": "Spectator", "anim": { "ref": "Figure", "component": "Animator" } } ],
            "children": [ { "name": "Figure", "components": [ { "type": "Animator",
            "states": ["Extra01", "Extra02", "Extra04"] } ] } ] } ] })");
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->Field(), "Spectator.anim") << e->what();
    // The list leaves out Extra03, and the message has to name that very state for the content to
    // be mended.
    EXPECT_NE(std::string(e->what()).find("Extra03"), std::string::npos) << e->what();
}

namespace {
// A speed factor and the time the 40 units must take with it.
struct Timing {
    const char* what;
    float factor;
    double seconds;
};
}  // namespace

class RunningTiming : public ::testing::TestWithParam<Timing>, protected ContentFixture {};

// A alone is started. B is there because a race needs two runners, and its references point at
// itself or at A's figure just to be filled.
TEST_P(RunningTiming, RunningSpeedTwoOnFortyUnits) {
    // runningSpeed 2: the run's clock counts 2 a second and the run lasts 40 / 2 = 20 on it.
    SceneObject& race = Build(R"({ "name": "Race", "components": [ { "type": "LevelSetupRunning",
        "runners": [ { "ref": "A" }, { "ref": "B" } ],
        "speedAgents": [ { "ref": "A" }, { "ref": "B" } ] } ], "children": [
        { "name": "Finish", "position": [0, 0, 40] },
        { "name": "A", "components": [ { "type": "SpeedAgentRunner", "runningSpeed": 2,
          "isMain": true, "transf": { "ref": "." }, "destinationTransf": { "ref": "../Finish" },
          "levelSetup": { "ref": "..", "component": "LevelSetupRunning" },
          "happyfaceObj": { "ref": "Figure/Happy" }, "cryfaceObj": { "ref": "Figure/Cry" },
          "anim": { "ref": "Figure", "component": "Animator" } } ],
          "children": [ { "name": "Figure", "components": [
            { "type": "Animator", "states": ["Run", "Celebrate", "Cry"] } ],
            "children": [ { "name": "Happy" }, { "name": "Cry" } ] } ] },
        { "name": "B", "components": [ { "type": "SpeedAgentRunner",
          "transf": { "ref": "." }, "destinationTransf": { "ref": "." },
          "levelSetup": { "ref": "..", "component": "LevelSetupRunning" },
          "happyfaceObj": { "ref": "." }, "cryfaceObj": { "ref": "." },
          "anim": { "ref": "../A/Figure", "component": "Animator" } } ] } ] })");
    auto& setup = *race.GetComponent<LevelSetupRunning::LevelSetupRunning>();
    auto& runner = *race.GetTransform().Find("A")->Owner().GetComponent<SpeedAgentRunner>();
    runner.SetSpeed(GetParam().factor);
    runner.StartRunning();
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one.
    const int frames = static_cast<int>(GetParam().seconds * 60 + 0.5);
    // The arrival is caught in a window of three frames: for 10 s the race must be open after 598
    // steps and won after 601.
    w.Step(frames - 2);
    EXPECT_EQ(setup.GetResult(), Result::Undecided);
    w.Step(3);
    EXPECT_EQ(setup.GetResult(), Result::Won);
    // Exact equality: on arrival he stands on the finish point itself, with no remainder from the
    // steps.
    EXPECT_EQ(runner.GetTransform().Position(), (Vec3{0, 0, 40}));
}

// At factor 1 the pace is 2 * 2 = 4 units a second, so 40 units take 10 s; at 0.5 it is 2 a second
// and they take 20 s.
INSTANTIATE_TEST_SUITE_P(Factors, RunningTiming,
                         ::testing::Values(Timing{"at speed 1 in 10 s", 1, 10},
                                           Timing{"held at half speed in 20 s", 0.5f, 20}),
                         CaseName());
