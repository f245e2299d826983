// The fire level in process: the firefighters' run, the girl's fall at her speed factor, what
// each contact decides and how the level ends.
#include <gtest/gtest.h>

#include <cmath>

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/fire/FireFighter.h"
#include "levels/fire/FireFighterTeam.h"
#include "levels/fire/Girl.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ArmRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"

using namespace platform;
using LevelSetupFire::FireFighter;
using LevelSetupFire::FireFighterTeam;
using LevelSetupFire::Girl;

namespace {
constexpr float kPi = 3.14159265f;
// The level content's run and fall.
constexpr float kRadius = 3.5f, kPeriod = 5, kFallSpeed = 1.5f;
// Leads from a unit's root to the faces of its animated figure. It starts and ends with a slash,
// so it fits straight between a unit's path and a face's name. The ragdoll has a head of its own
// under another path.
const char* const kHead = "/Character/Figure/Hips/Spine/Chest/Neck/Head/";

// Objects are looked up by path at the moment of asking, so a test sees what the level holds then.
// The run and the fall both start with the tap; the tests then either let them go on or use
// DropOver to fix what lies under the girl.
class FireLevel : public LevelFixture {
protected:
    FireLevel() : LevelFixture(LevelNumberOf("fire")) {}

    Girl& TheGirl() { return *Obj("Girl").GetComponent<Girl>(); }
    FireFighterTeam& Team() { return *Obj("FireFighterTeam").GetComponent<FireFighterTeam>(); }
    FireFighter& Unit(int i) {
        return *Obj("FireFighterTeam/FireFighter" + std::to_string(i)).GetComponent<FireFighter>();
    }
    const std::string& State(const std::string& path) {
        return Obj(path + "/Character/Figure").GetComponent<Animator>()->CurrentState();
    }
    std::string UnitPath(int i) { return "FireFighterTeam/FireFighter" + std::to_string(i); }
    Vec3 TeamPos() { return Obj("FireFighterTeam").GetTransform().Position(); }
    Vec3 GirlPos() { return Obj("Girl").GetTransform().Position(); }
    // Stops the run with the team's centre at x, and puts the girl just above the mattress's
    // height over the centre of the run, falling.
    void DropOver(float teamX, float height = 2.2f) {
        // The tap comes first because it starts the run: routines stopped before it would start
        // afterwards, and the run would overwrite the place set below.
        Tap();
        Team().StopAllRoutines();
        Vec3 team = TeamPos();
        Obj("FireFighterTeam").GetTransform().SetPosition({teamX, team.y, team.z});
        Vec3 g = GirlPos();
        // She goes over the run's centre, not over teamX, so the team's offset picks what she
        // meets: 0.4 puts the mattress under her, -1.7 puts FireFighter1 there, and 3.5 leaves
        // bare ground.
        Obj("Girl").GetTransform().SetPosition({Team().CenterX(), height, g.z});
    }
    int Plays(const std::string& sourcePrefix) {
        return int(SoundsPlayed(Traced(), sourcePrefix).size());
    }
    bool Active(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
};
}  // namespace

TEST_F(FireLevel, TheTeamWaitsAtItsCentreUntilTheTapThenRunsWithUnit0Forwards) {
    EXPECT_EQ(Phase(), GamePhase::TapToStart);
    // A run that had started with the level would now be at 3.5 * sin(2 * pi * 2.3 / 5), about
    // 0.87 from the centre. At 2.5 s, half a period, it would be crossing the centre and the check
    // would prove nothing.
    Seconds(2.3);
    EXPECT_NEAR(TeamPos().x, Team().CenterX(), 1e-4f) << "no run before the tap";
    EXPECT_EQ(State(UnitPath(0)), "Idle");
    EXPECT_EQ(Obj(UnitPath(0) + "/Character/Figure").GetComponent<ArmRig>()->weight, 1)
        << "they wait holding the mattress";
    Tap();
    EXPECT_EQ(State(UnitPath(0)), "RunForward");
    EXPECT_EQ(State(UnitPath(1)), "RunBackward");
    // A quarter period after the tap: at the far right, then turning back.
    Seconds(kPeriod / 4 - 0.1);
    // About 1.15 s into the run the sine gives 3.47 of the 3.5 radius, so the tolerance of 0.05
    // covers the 0.1 s still missing to the turn.
    EXPECT_NEAR(TeamPos().x, Team().CenterX() + kRadius, 0.05f);
    EXPECT_EQ(State(UnitPath(0)), "RunForward");
    Seconds(0.2);
    EXPECT_EQ(State(UnitPath(0)), "RunBackward") << "moving towards -X";
    EXPECT_EQ(State(UnitPath(1)), "RunForward");
    Seconds(kPeriod / 2);
    EXPECT_EQ(State(UnitPath(0)), "RunForward") << "past three quarters: towards +X again";
}

TEST_F(FireLevel, TheRunKeepsItsPeriodWhateverTheGirlsSpeed) {
    Tap();
    // A factor that leaked into the run would slow its clock to 0.6 s after two seconds, placing
    // the team about 2.4 from the centre instead of about 2.06, far outside the tolerance.
    TheGirl().SetSpeed(0.3f);
    Seconds(2);
    // The run began with the tap's frame; the tap's release frame moved it on by one frame.
    const double now = kFrame + 2;
    EXPECT_NEAR(TeamPos().x,
                Team().CenterX() + kRadius * std::sin(2 * kPi * std::fmod(now, kPeriod) / kPeriod),
                0.05f);
}

namespace {
// Seconds from the level's start to the tap, over more than a whole period of the run.
class FireTapTime : public FireLevel, public ::testing::WithParamInterface<int> {};
}  // namespace

// The run starts from the centre with the tap, so the wait before it must not change where the
// team is when she comes down: the outcome has to be the same for each tap time.
TEST_P(FireTapTime, DoingNothingLandsHerOnTheGround) {
    Seconds(GetParam() * 0.25);
    Tap();
    UntilDecided();
    const auto ends = Events(Traced(), "endgame");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["victory"], false);
    EXPECT_FALSE(Unit(0).Dead());
    EXPECT_FALSE(Unit(1).Dead()) << "she comes down clear of them both";
}

INSTANTIATE_TEST_SUITE_P(QuarterSeconds, FireTapTime, ::testing::Range(0, 24));

TEST_F(FireLevel, TheTapStartsTheFallAndTheAimingAtOnce) {
    const Vec3 start = GirlPos();
    Seconds(1);
    EXPECT_EQ(GirlPos().y, start.y) << "she waits at the window until the tap";
    Tap();
    EXPECT_EQ(Phase(), GamePhase::SpeedManipulation);
    EXPECT_EQ(TheGirl().Speed(), 1);
    // Her height is read after the tap, because the tap's own frames have already let her fall a
    // little.
    const float y = GirlPos().y;
    Seconds(1);
    EXPECT_NEAR(y - GirlPos().y, kFallSpeed, 0.05f);
    EXPECT_EQ(GirlPos().x, start.x);
    EXPECT_EQ(GirlPos().z, start.z);
}

TEST_F(FireLevel, HerSpeedFactorScalesTheFall) {
    Tap();
    // Both factors act on one and the same fall: 1.5 * 0.3 * 0.5 = 0.225 down, then 1.5 * 2.5 *
    // 0.5 = 1.875. The height is read anew for each, and she needs more than the 2.1 of both
    // together before she meets anything.
    for (float factor : {0.3f, 2.5f}) {
        SCOPED_TRACE(factor);
        TheGirl().SetSpeed(factor);
        const float y = GirlPos().y;
        Seconds(0.5);
        EXPECT_NEAR(y - GirlPos().y, kFallSpeed * factor * 0.5f, 0.02f);
    }
}

TEST_F(FireLevel, OnTheMattressEveryoneCheersAndSheIsCarriedDownToTheCentre) {
    DropOver(Team().CenterX() + 0.4f);
    UntilDecided();
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const std::string unit = UnitPath(i);
        EXPECT_EQ(State(unit), "Celebrate");
        // Compared as a difference round the circle, since 180 and -180 are the same turn.
        EXPECT_NEAR(AngleDiff(Obj(unit).GetTransform().LocalEulerAngles().y, 180), 0, 0.01f);
        EXPECT_FALSE(Active(unit + kHead + "FaceScared"));
        EXPECT_TRUE(Active(unit + kHead + "FaceHappy"));
        EXPECT_FALSE(Active(unit + kHead + "FaceCry"));
        EXPECT_EQ(Obj(unit + "/Character/Figure").GetComponent<ArmRig>()->weight, 0)
            << "the arms let go of the mattress";
        EXPECT_FALSE(Unit(i).Dead());
    }
    // She comes down onto the mattress as the team carries it back to the centre: no jump.
    EXPECT_TRUE(Active("FireFighterTeam/Matress"));
    // The bound below comes to 0.2 / 0.05 = 4 units a second, scaled to the length of a test
    // frame. A single jump to the centre would cover about 0.4 sideways in one frame and break it.
    float longestStep = 0;
    for (int f = 0; f < 60; ++f) {
        const Vec3 before = GirlPos();
        Frame();
        longestStep = std::max(longestStep, Vec3::Distance(before, GirlPos()));
    }
    EXPECT_LE(longestStep, 0.2f * kFrame / 0.05f) << "3 m/s: 0.2 m a frame at 20 a second";
    EXPECT_FALSE(Active("FireFighterTeam/Matress")) << "there, the mattress goes";
    EXPECT_NEAR(TeamPos().x, Team().CenterX(), 1e-4f) << "the team is back at its centre";
    EXPECT_EQ(GirlPos(), (Vec3{TeamPos().x, 0, TeamPos().z})) << "her posYEnd is 0";
    EXPECT_EQ(State("Girl"), "Celebrate");
    EXPECT_TRUE(Active("Girl/Character/Figure")) << "no ragdoll on a victory";
    EXPECT_EQ(Plays("FemaleDead"), 0);
}

TEST_F(FireLevel, OnAFireFighterHeFallsAndTheOtherCries) {
    // Her box over FireFighter1's.
    DropOver(Team().CenterX() - 1.7f);
    UntilDecided();
    const std::string hit = UnitPath(1), other = UnitPath(0);
    EXPECT_TRUE(Unit(1).Dead());
    EXPECT_TRUE(Active(hit + "/Character/Ragdoll"));
    EXPECT_FALSE(Active(hit + "/Character/Figure"));
    EXPECT_TRUE(Active(hit + "/Character/Ragdoll/Hips/Spine/Chest/Neck/Head/FaceScared"))
        << "he keeps his scared face";
    // His figure is now off, so ActiveInHierarchy would be false for each of its faces. ActiveSelf
    // reads the face's own flag and so still shows whether he was made to mourn.
    EXPECT_TRUE(Obj(hit + kHead + "FaceScared").ActiveSelf()) << "and does not mourn";
    EXPECT_FALSE(Obj(hit + kHead + "FaceCry").ActiveSelf());
    EXPECT_NE(State(hit), "Cry");
    Frame();  // his own body and box go at the end of the frame
    EXPECT_EQ(Obj(hit).GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(Obj(hit).GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(Plays("MaleDead"), 1);
    EXPECT_EQ(Plays("Hit"), 1);

    EXPECT_FALSE(Unit(0).Dead());
    EXPECT_EQ(State(other), "Cry");
    EXPECT_NEAR(AngleDiff(Obj(other).GetTransform().LocalEulerAngles().y, 180), 0, 0.01f);
    EXPECT_FALSE(Active(other + kHead + "FaceScared"));
    EXPECT_TRUE(Active(other + kHead + "FaceCry"));
    EXPECT_EQ(Obj(other + "/Character/Figure").GetComponent<ArmRig>()->weight, 1)
        << "crying does not let go of the arm pose";

    EXPECT_FALSE(Active("FireFighterTeam/Matress"));
    EXPECT_TRUE(Active("Girl/Character/Ragdoll"));
    EXPECT_EQ(Plays("FemaleDead"), 1);
}

TEST_F(FireLevel, OnTheGroundBothCryAndStayWhereTheyAre) {
    DropOver(Team().CenterX() + kRadius);
    // Read after DropOver, which moves the team. The later comparison is exact, so a return to the
    // centre as on a victory would show.
    const Vec3 team = TeamPos();
    UntilDecided();
    for (int i : {0, 1}) {
        EXPECT_EQ(State(UnitPath(i)), "Cry");
        EXPECT_FALSE(Unit(i).Dead());
    }
    EXPECT_TRUE(Active("Girl/Character/Ragdoll"));
    EXPECT_EQ(Plays("FemaleDead"), 1);
    EXPECT_EQ(Plays("MaleDead"), 0);
    Seconds(0.5);
    EXPECT_EQ(TeamPos(), team) << "the run stopped where it was";
}

TEST_F(FireLevel, AColliderOfAnyOtherTagChangesNothing) {
    // She starts higher here: 0.8 s at 1.5 units a second takes her from 3.5 to about 2.3, past
    // the sign's centre at 3.0 and still well above the ground.
    DropOver(Team().CenterX() + kRadius, 3.5f);
    SceneObject& thing = game.GetWorld().CreateObject("Sign", &Level());
    thing.SetTag("Untagged");
    thing.GetTransform().SetPosition(GirlPos() + Vec3{0, -0.5f, 0});
    thing.AddComponent<BoxCollider>();
    Seconds(0.8);
    EXPECT_LT(GirlPos().y, thing.GetTransform().Position().y) << "she has fallen through it";
    EXPECT_EQ(Phase(), GamePhase::SpeedManipulation);
    EXPECT_FALSE(TheGirl().LevelEnded());
}

TEST_F(FireLevel, ContactsAfterTheFirstDecidingOneChangeNothing) {
    DropOver(Team().CenterX() + kRadius);
    UntilDecided();
    // Run a firefighter into her ragdoll where she lies.
    Vec3 g = Obj("Girl/Character/Ragdoll/Hips").GetTransform().Position();
    Obj(UnitPath(1)).GetTransform().SetPosition({g.x, 0, g.z});
    Seconds(0.3);
    EXPECT_FALSE(Unit(1).Dead());
    EXPECT_EQ(Plays("MaleDead"), 0);
    // These frames give a second end of the level time to be traced; a count taken at once could
    // miss it.
    for (int i = 0; i < 120; ++i) Frame();
    auto ends = Events(Traced(), "endgame");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["victory"], false);
    EXPECT_EQ(ends[0]["delay"], 1.0);
}

TEST_F(FireLevel, TheEndFramesTheGirlAboveThePanel) {
    DropOver(Team().CenterX());
    UntilDecided();
    Seconds(1.5);
    ExpectFramedAbovePanel("Girl");
}

namespace {
// component and field are joined with a dot to make the name the error must give, while fields is
// the JSON text put into that component.
struct BadValue {
    const char* what;
    const char* component;
    const char* fields;
    const char* field;
};
class FireContentCheck : public ::testing::TestWithParam<BadValue>, protected ContentFixture {};
}  // namespace

TEST_P(FireContentCheck, IsRefusedAtLoadNamingTheField) {
    const BadValue& c = GetParam();
    const auto e = Refusal(OneComponent(c.component, c.fields));
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->ObjectPath(), "Street/Thing") << e->what();
    EXPECT_EQ(e->Field(), std::string(c.component) + "." + c.field) << e->what();
}

// T and fallSpeed are tried both at zero and below it, radius below zero. The time on the run is
// divided by T, so a period of zero would give no usable phase.
INSTANTIATE_TEST_SUITE_P(
    Values, FireContentCheck,
    ::testing::Values(BadValue{"zero period", "FireFighterTeam", R"("T": 0)", "T"},
                      BadValue{"negative period", "FireFighterTeam", R"("T": -5)", "T"},
                      BadValue{"negative radius", "FireFighterTeam", R"("radius": -1)", "radius"},
                      BadValue{"no fall", "Girl", R"("fallSpeed": 0)", "fallSpeed"},
                      BadValue{"rising", "Girl", R"("fallSpeed": -1.8)", "fallSpeed"}),
    CaseName());

namespace {
struct Step {
    const char* what;
    float dt;
    const char* unit0;  // after the first frame's step: t = dt, wrapped once if past T
};
// Steps a small world by hand with a frame length taken from the case, so that one frame can be
// longer than the whole period.
class FireTeamStep : public ::testing::TestWithParam<Step>, protected ContentFixture {};
}  // namespace

TEST_P(FireTeamStep, AStepPastThePeriodWrapsByOnePeriod) {
    // T = 0.5: a = t / T decides the direction; t past T loses T once, keeping the rest.
    SceneObject& team = Build(R"({ "name": "Team", "position": [2, 0, 0],
        "components": [ { "type": "FireFighterTeam", "radius": 1, "T": 0.5,
            "unit0": { "ref": "A", "component": "FireFighter" },
            "unit1": { "ref": "B", "component": "FireFighter" }, "matressObj": { "ref": "Matress" } } ],
        "children": [
          { "name": "A", "components": [ { "type": "FireFighter", "anim": { "ref": ".", "component": "Animator" } },
              { "type": "Animator", "states": ["RunForward", "RunBackward", "Celebrate", "Cry"] } ] },
          { "name": "B", "components": [ { "type": "FireFighter", "anim": { "ref": ".", "component": "Animator" } },
              { "type": "Animator", "states": ["RunForward", "RunBackward", "Celebrate", "Cry"] } ] },
          { "name": "Matress", "tag": "Matress", "components": [ { "type": "BoxCollider" } ] } ] })");
    team.GetComponent<FireFighterTeam>()->StartMovingAround();
    Animator& a = *team.GetTransform().Find("A")->Owner().GetComponent<Animator>();
    Animator& b = *team.GetTransform().Find("B")->Owner().GetComponent<Animator>();
    EXPECT_EQ(a.CurrentState(), "RunForward");
    EXPECT_EQ(b.CurrentState(), "RunBackward");
    w.Step(2, GetParam().dt);  // the first frame's step, then the routine's next write
    EXPECT_EQ(a.CurrentState(), GetParam().unit0);
    EXPECT_EQ(b.CurrentState(),
              a.CurrentState() == std::string("RunForward") ? "RunBackward" : "RunForward");
}

// Without a wrap, 0.8 would give a = 1.6 and RunForward; with repeated wraps, 1.3 would come down
// to t = 0.3, a = 0.6 and RunBackward. The last two cases together therefore pin down a single
// wrap. 0.375 / 0.5 is exact in binary, so the first case really sits on the limit.
INSTANTIATE_TEST_SUITE_P(
    Steps, FireTeamStep,
    // 0.375: a = 0.75, which counts as towards -X. 0.8: t = 0.3, a = 0.6, towards -X.
    // 1.3: t = 0.8, still past T but wrapped once only, a = 1.6, towards +X.
    ::testing::Values(Step{"three quarters", 0.375f, "RunBackward"},
                      Step{"past the period", 0.8f, "RunBackward"},
                      Step{"past two periods", 1.3f, "RunForward"}),
    CaseName());
