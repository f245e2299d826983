// The player figure of the game's content in the aiming fixture level: what the aim ray finds,
// the hard and soft locks, and the gun and hand that show the beams.
#include <gtest/gtest.h>

#include <cmath>

#include "aiming/LaserGun.h"
#include "fx/SoundManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "support/AimingFixture.h"
#include "support/CaseName.h"

using namespace platform;

namespace {
class PlayerAim : public ::testing::Test, protected AimingFixture {
protected:
    // The tests start in the aiming phase, since leaving it releases the target and hides the
    // beam.
    void SetUp() override { Game().SetGamePhase(GamePhase::SpeedManipulation); }

    Transform& Eye() { return ThePlayer().GetTransform(); }
    // Yaw and pitch that centre the view on a point.
    void LookAt(Vec3 target) { Eye().SetRotation(Quat::LookRotation(target - Eye().Position())); }
    // World position of an object of the fixture level, named by its path below "World/Level/".
    Vec3 At(const std::string& object) {
        return Find("World/Level/" + object).GetTransform().Position();
    }
    float DegreesOffCentre(Vec3 target) {
        Vec3 to = (target - Eye().Position()).Normalized();
        // Rounding can push the product of two unit vectors slightly past 1, where acos gives no
        // number, so it is clamped first.
        float dot = std::clamp(Vec3::Dot(to, Eye().Forward()), -1.0f, 1.0f);
        return std::acos(dot) * 180 / 3.14159265f;
    }
    LaserGun& Gun() { return *Find(std::string(kHand) + "/LaserGun").GetComponent<LaserGun>(); }
    std::string FocusName() {
        SpeedAgent* focus = ThePlayer().FocusAgent();
        return focus ? focus->Owner().Name() : "none";
    }
    bool LaserSoundOn() { return SoundManager::Instance()->LaserSoundOn(); }
    // Names in slot order, with "none" for an empty slot, so that one comparison checks both the
    // slots and their materials.
    std::vector<std::string> HandMaterials() {
        std::vector<std::string> names;
        auto* hand = Find(std::string(kHand) + "/Shape").GetComponent<MeshRenderer>();
        for (const Material* m : hand->DrawnMaterials()) names.push_back(m ? m->name : "none");
        return names;
    }
    // Counts only children that carry a beam, which leaves out the glow objects that also hang
    // under the gun. A replaced beam is still listed until the frame ends.
    std::vector<std::string> BeamsUnderGun() {
        std::vector<std::string> names;
        Transform& gun = Gun().GetTransform();
        for (int i = 0; i < gun.ChildCount(); ++i)
            if (gun.GetChild(i).Owner().GetComponent<LaserBeam>())
                names.push_back(gun.GetChild(i).Owner().Name());
        return names;
    }
};

struct AimCase {
    const char* what;
    Vec3 direction;  // from the eye
    // Name of the agent's object, or "none" when the ray should find no agent.
    const char* focus;
};

// Adds the case parameter to the shared fixture, so the plain tests below can use the fixture
// without one.
class AimRay : public PlayerAim, public ::testing::WithParamInterface<AimCase> {};
}  // namespace

// The view is set by direction alone, and one frame is run so that the player casts its ray from
// the new rotation.
TEST_P(AimRay, FindsTheNearestAgentOnTheAimLayerWithinAHundredUnits) {
    Eye().SetRotation(Quat::LookRotation(GetParam().direction));
    Frame();
    EXPECT_EQ(FocusName(), GetParam().focus);
    EXPECT_EQ(Find("Canvas/Aim").ActiveSelf(), std::string(GetParam().focus) == "none")
        << "the aim marker shows only when nothing is aimed at";
}

// The first direction passes through two agents and must give the nearer one. The last four each
// break one condition: nothing in the way, the agent only on the collider's parent, the wrong
// layer, and a distance just over 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimRay,
    ::testing::Values(AimCase{"A before BehindA on the same line", {-3, 0, 10}, "A"},
                      AimCase{"B", {3, 0, 10}, "B"},
                      AimCase{"between the agents", {0, 0, 1}, "none"},
                      AimCase{"a collider whose parent is the agent", {0, 0, -1}, "none"},
                      AimCase{"an agent off the aim layer", {1, 0, 0}, "none"},
                      AimCase{"an agent 100_5 units away", {-1, 0, 0}, "none"}),
    CaseName());

TEST_F(PlayerAim, TheMainCameraIsThePlayersOwn) {
    EXPECT_EQ(Camera::Main(), ThePlayer().Cam());
    EXPECT_EQ(&ThePlayer().Cam()->Owner(), &ThePlayer().Owner());
}

// The agent is highlighted directly because the aim ray cannot find OffLayer. The view starts with
// a roll of 12 so that removing it can be seen, and the joystick moves in the same frame to show
// that the lock wins.
TEST_F(PlayerAim, HoldingAButtonSnapsTheViewOntoTheAgentWithRollZeroBeyondTheLimits) {
    for (const char* target : {"A", "OffLayer"}) {
        SCOPED_TRACE(target);
        Eye().SetEulerAngles({5, 0, 12});
        auto* agent = Find(std::string("World/Level/") + target).GetComponent<SpeedAgent>();
        Master().HighlightAgent(agent);
        Master().Speedup();
        Frame([&] { ThePlayer().TryMove({-1, 1}); });  // the joystick loses in the same frame
        EXPECT_LT(DegreesOffCentre(At(target)), 0.05f);
        float roll = Eye().EulerAngles().z;
        // A roll just below zero is reported as nearly 360, so the shorter way round is measured.
        EXPECT_NEAR(std::min(roll, 360 - roll), 0, 1e-3);
        // Frees the lock so that the second target starts from the same state as the first.
        Master().ReleaseTarget();
    }
    EXPECT_NEAR(ThePlayer().CurrentRotY(), 90, 1e-2) << "OffLayer lies beyond the yaw limit of 40";
}

// The drift is limited to 60 degrees a second, one degree a frame. Starting more than 1.5 degrees
// off, the first frame must come closer but cannot arrive, while the ten frames at the end are
// ample.
TEST_F(PlayerAim, ReleasingTheJoystickDriftsOntoTheFocusedAgentUntilTheNextMove) {
    Eye().SetEulerAngles({2, -15, 0});  // on A's collider, off its centre
    Frame();
    ASSERT_EQ(FocusName(), "A");
    float start = DegreesOffCentre(At("A"));
    ASSERT_GT(start, 1.5f);
    ThePlayer().StopMoving();
    Frame();
    float afterOne = DegreesOffCentre(At("A"));
    EXPECT_LT(afterOne, start);
    EXPECT_GT(afterOne, 0.1f) << "at most movespeed x frame time a frame";
    // No offset, so the view stays put and the only effect is to end the drift; the two frames
    // after it must leave the angles untouched.
    ThePlayer().TryMove({0, 0});  // the next joystick move
    Vec3 held = Eye().EulerAngles();
    Frame();
    Frame();
    EXPECT_TRUE(Eye().EulerAngles() == held);
    ThePlayer().StopMoving();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_LT(DegreesOffCentre(At("A")), 0.05f);
}

// The gun does not sit at the eye, so its direction is checked from its own position to the point
// the view ray hits. Looking slightly off B's centre tells that point apart from the agent's
// position. The bound of 0.99999 allows about a quarter of a degree.
TEST_F(PlayerAim, TheGunPointsAtWhatLiesUnderTheCentreOfTheView) {
    LookAt(At("B") + Vec3{0.2f, 0.3f, 0});
    Frame();
    auto hit = Physics::Raycast(Eye().Position(), Eye().Forward(), 100, -5);
    ASSERT_TRUE(hit);
    Transform& gun = Gun().GetTransform();
    Vec3 towards = (hit->point - gun.Position()).Normalized();
    EXPECT_GT(Vec3::Dot(gun.Forward(), towards), 0.99999f);
}

// No frame runs between a call and its check: the material and the glow must change within the
// call itself. The first material is the hand's own and stays the same throughout.
TEST_F(PlayerAim, EachBeamSetsTheHandsSecondMaterialAndTheGlow) {
    const std::vector<std::string> none{"player/hand", "player/hand_none"};
    LookAt(At("A"));
    Frame();
    EXPECT_EQ(HandMaterials(), none);
    Master().SlowDown();
    EXPECT_EQ(HandMaterials(), (std::vector<std::string>{"player/hand", "player/hand_slowdown"}));
    EXPECT_TRUE(Find(std::string(kHand) + "/LaserGun/GlowSlow").ActiveSelf());
    Master().Speedup();
    EXPECT_EQ(HandMaterials(), (std::vector<std::string>{"player/hand", "player/hand_speedup"}));
    EXPECT_FALSE(Find(std::string(kHand) + "/LaserGun/GlowSlow").ActiveSelf());
    Master().ReleaseTarget();
    EXPECT_EQ(HandMaterials(), none);
}

TEST_F(PlayerAim, SlowDownThenSpeedUpWithoutReleaseReplacesTheBeamAtTheEndOfTheFrame) {
    LookAt(At("A"));
    Frame();
    Master().SlowDown();
    EXPECT_EQ(BeamsUnderGun(), std::vector<std::string>{"BeamSlow"});
    EXPECT_TRUE(LaserSoundOn());
    Frame();
    Master().Speedup();
    // The gun already hands out the new beam here, while the old object may remain until the end
    // of the frame. The sound has to survive the change, so removing the old beam must not switch
    // it off.
    LaserBeam* fast = Gun().Beam();
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->Owner().Name(), "BeamFast");
    Frame();
    EXPECT_EQ(BeamsUnderGun(), std::vector<std::string>{"BeamFast"});
    EXPECT_TRUE(LaserSoundOn());
    EXPECT_TRUE(fast->Laser->Enabled());
}

// A frame runs before the release because a beam's line stays off until its first update.
TEST_F(PlayerAim, ReleaseCutsLineAndSoundAtOnceAndTheBeamGoesASecondLater) {
    Master().HighlightAgent(&Agent(0));
    Master().SlowDown();
    Frame();
    LaserBeam* beam = Gun().Beam();
    ASSERT_TRUE(beam && beam->Laser->Enabled());
    // This reference turns false once the object is destroyed. The plain beam pointer cannot tell,
    // so it is not used after the wait.
    Ref<SceneObject> beamObject(&beam->Owner());
    Master().ReleaseTarget();
    EXPECT_FALSE(beam->Laser->Enabled());
    EXPECT_FALSE(LaserSoundOn());
    w.Step(57);  // 0.95 s
    EXPECT_TRUE(beamObject);
    // Together 61 frames, just over the one second that the released beam stays alive.
    w.Step(4);
    EXPECT_FALSE(beamObject);
}

// Everything is checked straight after the phase change with no frame between, so the change
// itself has to do the releasing rather than a later update.
TEST_F(PlayerAim, LeavingAimingReleasesAgentBeamSoundAndButtons) {
    Frame([] { Input::PressPointer({100, 100}); });  // the joystick is held
    Master().HighlightAgent(&Agent(1));
    Master().Speedup();
    Frame();
    Frame();  // the view snapped onto B in the last frame: now the aim finds it
    ASSERT_EQ(FocusName(), "B");
    LaserBeam* beam = Gun().Beam();
    ASSERT_NE(beam, nullptr);
    Game().SetGamePhase(GamePhase::Simulation);
    EXPECT_FLOAT_EQ(Agent(1).Speed(), 1);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
    EXPECT_FALSE(beam->Laser->Enabled());
    EXPECT_FALSE(LaserSoundOn());
    EXPECT_FALSE(Find("Canvas/Buttons").ActiveSelf());
    EXPECT_FALSE(Joystick::Instance()->Pressed());
    EXPECT_EQ(ThePlayer().SoftLockedTarget(), &Agent(1)) << "the player settles on its focus";
    EXPECT_EQ(
        Find(std::string(kHand) + "/Shape").GetComponent<MeshRenderer>()->DrawnMaterials()[1]->name,
        "player/hand_none");
}

// The sound serves as a probe. Releasing the gun switches it off, so if it is still on after the
// second call, that call stopped at the player.
TEST_F(PlayerAim, HidingTheBeamTwiceReleasesTheGunOnce) {
    Master().HighlightAgent(&Agent(0));
    Master().SlowDown();
    ThePlayer().HideBeam();
    SoundManager::ToggleLaserSound(true);  // someone else's use of the sound
    ThePlayer().HideBeam();
    EXPECT_TRUE(LaserSoundOn()) << "a second HideBeam does not reach the gun";
}
