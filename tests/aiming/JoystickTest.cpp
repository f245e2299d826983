/*
 * Drives the joystick with simulated pointer events, one frame at a time, and reads the result
 * from the player's rotation and the stick's objects on the canvas. The first tests cover the drag
 * itself and which finger owns the stick. The later ones call the player's turning directly to
 * check speed, limits and the soft lock. Input is set inside the callback given to a frame, so
 * each press, move or release takes effect in a frame of its own.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/AimingFixture.h"

using namespace platform;

namespace {
// A horizontal drag and its expected outcome. The stick's radius is 90 pixels on screen, so full
// deflection comes at 60 pixels while the knob can travel on to 90.
struct Drag {
    float pixels;
    float deflection;  // yaw degrees per second over movespeed 60
    float knob;        // knob distance from the centre, in screen pixels
};
}  // namespace

class JoystickTest : public ::testing::TestWithParam<Drag>, protected AimingFixture {
protected:
    // The joystick answers a press only in this phase; a press made before it is ignored, as a
    // later test shows.
    void SetUp() override { Game().SetGamePhase(GamePhase::SpeedManipulation); }
    float Yaw() { return ThePlayer().GetTransform().EulerAngles().y; }
};

// The press places the stick and only the following move turns the player, so each of the three
// frames is checked separately.
TEST_P(JoystickTest, DeflectionGrowsToFullAtTwoThirdsOfTheRadius) {
    const Drag& d = GetParam();
    Frame([] { Input::PressPointer({360, 640}); });
    EXPECT_FLOAT_EQ(Yaw(), 0) << "no turn in the press frame";
    EXPECT_TRUE(Find("Canvas/Stick").ActiveSelf());
    Frame([&] { Input::MovePointer({360 + d.pixels, 640}); });
    // Angles are reported from 0 to 360, so a turn of one degree to the left reads as 359 and is
    // brought back to -1 before comparing.
    float yaw = Yaw() > 180 ? Yaw() - 360 : Yaw();
    // Turning speed 60 degrees a second times a frame of 1/60 second gives one degree at full
    // deflection, and half a degree for the 30 pixel drag.
    EXPECT_NEAR(yaw, d.deflection * 60.0f / 60, 1e-3);
    // On screen, whatever the canvas scale (2/3 at this window size): the knob stays under the
    // finger.
    EXPECT_NEAR(Find("Canvas/Stick/Knob").GetTransform().Position().x -
                    Find("Canvas/Stick").GetTransform().Position().x,
                d.knob, 1e-3);
    // The base spans the knob's reach, so a full drag puts the knob on its edge.
    ScreenRect base = Find("Canvas/Stick").GetComponent<RectTransform>()->GetScreenRect();
    // Half the base's width is 90 screen pixels, which at the canvas scale of 2/3 is 135 canvas
    // units.
    EXPECT_NEAR(base.max.x - base.Centre().x, 90, 1e-3);
    float before = Yaw();
    Frame([] { Input::ReleasePointer(); });
    EXPECT_FLOAT_EQ(Yaw(), before) << "no turn in the release frame";
    EXPECT_FALSE(Find("Canvas/Stick").ActiveSelf());
    EXPECT_EQ(Find("Canvas/Stick/Knob").GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
}

// 30 of 60 pixels gives half deflection, and 200 pixels runs into both limits: deflection 1 and
// knob at 90. The zero drag checks that holding still turns nothing.
INSTANTIATE_TEST_SUITE_P(Drags, JoystickTest,
                         ::testing::Values(Drag{30, 0.5f, 30}, Drag{60, 1, 60}, Drag{-60, -1, -60},
                                           Drag{200, 1, 90}, Drag{0, 0, 0}));

namespace {
class JoystickPresses : public ::testing::Test, protected AimingFixture {
protected:
    float Yaw() { return ThePlayer().GetTransform().EulerAngles().y; }
    bool Shown() { return Find("Canvas/Stick").ActiveSelf(); }
};
}  // namespace

// The view is first turned onto the agent so that the aim finds it and the buttons appear; without
// a focused agent there would be no button to press.
TEST_F(JoystickPresses, APressOnASpeedButtonNeitherShowsTheJoystickNorTurnsThePlayer) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    Transform& eye = ThePlayer().GetTransform();
    eye.SetRotation(Quat::LookRotation(Agent(0).GetTransform().Position() - eye.Position()));
    Frame();
    Vec2 slow = Centre("Slow");
    Frame([&] { Input::PressPointer(slow); });
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Master().TargetLocked());
    // A locked target holds the view on the agent and would hide a turn made by the joystick. With
    // the lock gone, an unchanged yaw shows that the button's finger never reached the stick.
    Master().ReleaseTarget();  // the agent leaves play while the button is held
    float yaw = Yaw();
    Frame([&] { Input::MovePointer(slow + Vec2{60, 60}); });
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Yaw(), yaw);
}

// Only a press that begins during aiming starts the stick. The pointer here is already down when
// the phase changes, so its move is ignored until it is lifted and pressed again.
TEST_F(JoystickPresses, APointerHeldIntoAimingDoesNotStartTheJoystickUntilPressedAgain) {
    Game().SetGamePhase(GamePhase::Simulation);
    Frame([] { Input::PressPointer({360, 640}); });
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    Frame([] { Input::MovePointer({420, 640}); });
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Yaw(), 0);
    Frame([] { Input::ReleasePointer(); });
    Frame([] { Input::PressPointer({360, 640}); });
    EXPECT_TRUE(Shown());
    Frame([] { Input::MovePointer({420, 640}); });
    EXPECT_NEAR(Yaw(), 1, 1e-3);
}

// Pointers are told apart by their number: 1 holds the button and 0 the stick. Each must follow
// only its own finger's moves and release.
TEST_F(JoystickPresses, TheJoystickKeepsItsFingerWhileAnotherHoldsAButton) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    Transform& eye = ThePlayer().GetTransform();
    eye.SetRotation(Quat::LookRotation(Agent(0).GetTransform().Position() - eye.Position()));
    Frame();
    Vec2 slow = Centre("Slow");
    Frame([&] { Input::PressPointer(1, slow); });  // the button's finger comes first
    ASSERT_TRUE(Master().TargetLocked());
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::SlowDown);
    Frame([] { Input::PressPointer(0, {360, 640}); });
    EXPECT_TRUE(Shown()) << "a second finger outside the buttons takes the joystick";
    Frame([] { Input::MovePointer(1, {600, 600}); });  // the button's finger drags: no turn
    EXPECT_EQ(Find("Canvas/Stick/Knob").GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    Frame([] { Input::ReleasePointer(1); });
    EXPECT_FALSE(Master().TargetLocked());
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
    EXPECT_TRUE(Shown()) << "the button's release leaves the joystick held";
    // The stick's own finger moves 30 pixels, so the knob must be about 30 to the right of the
    // centre.
    Frame([] { Input::MovePointer(0, {390, 640}); });
    EXPECT_GT(Find("Canvas/Stick/Knob").GetTransform().Position().x -
                  Find("Canvas/Stick").GetTransform().Position().x,
              29);
    Frame([] { Input::ReleasePointer(0); });
    EXPECT_FALSE(Shown());
}

class PlayerTurning : public ::testing::Test, protected AimingFixture {
protected:
    void SetUp() override { Game().SetGamePhase(GamePhase::SpeedManipulation); }
};

// 30 frames at one degree each make 30 degrees. The next 30 would reach 60 but stop at 40, and 60
// frames of looking up would reach -60 but stop at -20.
TEST_F(PlayerTurning, FullDeflectionForHalfASecondTurnsThirtyDegreesWithinTheLimits) {
    // Each move uses the last frame's time, as the joystick's per-frame call does.
    auto move = [&](Vec2 offset, int frames) {
        for (int i = 0; i < frames; ++i) {
            w.Step();
            ThePlayer().TryMove(offset);
        }
    };
    move({1, 0}, 30);
    EXPECT_NEAR(ThePlayer().CurrentRotY(), 30, 1e-3);
    move({1, 0}, 30);
    EXPECT_NEAR(ThePlayer().CurrentRotY(), 40, 1e-3) << "stopped by the level's yaw limit";
    move({0, 1}, 60);
    EXPECT_NEAR(ThePlayer().CurrentRotX(), -20, 1e-3) << "dragging up looks up, to the pitch limit";
}

// Pitch is kept as a signed angle, so a reported 300 has to become -60 before it is clamped. Only
// then does it land on the near limit of -20.
TEST_F(PlayerTurning, AReportedPitchOf350IsMinusTenAndClampsInThatConvention) {
    ThePlayer().GetTransform().SetEulerAngles({350, 0, 0});
    ThePlayer().GetXYRotation();
    EXPECT_NEAR(ThePlayer().CurrentRotX(), -10, 1e-3);
    ThePlayer().GetTransform().SetEulerAngles({300, 0, 0});  // -60, beyond the limit of -20
    // A move with no offset turns nothing but still applies the limits.
    ThePlayer().TryMove({0, 0});
    EXPECT_NEAR(ThePlayer().CurrentRotX(), -20, 1e-3);
}

// The soft lock is taken from the focused agent when the stick is let go. It ends with the next
// move, as otherwise it would pull against the player's finger.
TEST_F(PlayerTurning, ReleasingSoftLocksTheFocusedAgentAndAMoveClearsIt) {
    Transform& eye = ThePlayer().GetTransform();
    eye.SetRotation(Quat::LookRotation(Agent(1).GetTransform().Position() - eye.Position()));
    Frame([] { Input::PressPointer({360, 640}); });
    ASSERT_EQ(ThePlayer().FocusAgent(), &Agent(1));
    EXPECT_EQ(ThePlayer().SoftLockedTarget(), nullptr);
    Frame([] { Input::ReleasePointer(); });
    EXPECT_EQ(ThePlayer().SoftLockedTarget(), &Agent(1));
    Frame([] { Input::PressPointer({360, 640}); });
    Frame([] { Input::MovePointer({370, 640}); });
    EXPECT_EQ(ThePlayer().SoftLockedTarget(), nullptr);
}

// The second angle is shifted by 360 when it lies more than 180 from the first: 10 seen from 350
// becomes 370, and 350 seen from 10 becomes -10. A difference of exactly 180 is left alone in
// either direction, so 540 seen from 0 comes down to 180 and stays there.
TEST(PlayerAngles, GetAngleExpressesTheSecondAngleNextToTheFirst) {
    EXPECT_FLOAT_EQ(Player::GetAngle(350, 10), 10 - 0.0f + 360);
    EXPECT_FLOAT_EQ(Player::GetAngle(10, 350), -10);
    EXPECT_FLOAT_EQ(Player::GetAngle(0, 180), 180) << "exactly 180 stays";
    EXPECT_FLOAT_EQ(Player::GetAngle(0, -180), -180);
    EXPECT_FLOAT_EQ(Player::GetAngle(0, 540), 180);
}
