/*
 * Calls the speed master as the aim and the buttons would and checks what follows: the agent's
 * speed, the highlight, the buttons and the beam the player shows. An agent has to be highlighted
 * before a press has any effect, and a release undoes what the press did. Most tests make the
 * calls directly; one goes through real pointer input. The last two run in recording mode, where a
 * hand is shown on the pressed button.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/AimingFixture.h"

using namespace platform;

class SpeedMasterTest : public ::testing::Test, protected AimingFixture {
protected:
    SceneObject& Buttons() { return Find("Canvas/Buttons"); }
    // Opacity is how a button shows its state: 1 while held and 0.6 otherwise.
    float Alpha(const char* button) {
        return Find(std::string("Canvas/Buttons/") + button).GetComponent<CanvasGroup>()->alpha;
    }
    bool Highlighted(int agent) { return Agent(agent).GetComponent<Highlight>()->IsOn(); }
};

// Moving straight from one agent to the next must drop the first highlight, while the buttons stay
// visible throughout.
TEST_F(SpeedMasterTest, ButtonsAppearWithTheFirstAgentFollowTheAimAndHideWithNone) {
    Master().HighlightAgent(&Agent(0));
    EXPECT_TRUE(Buttons().ActiveSelf());
    EXPECT_TRUE(Highlighted(0));
    Master().HighlightAgent(&Agent(1));  // straight from one agent to the other
    EXPECT_TRUE(Buttons().ActiveSelf());
    EXPECT_FALSE(Highlighted(0));
    EXPECT_TRUE(Highlighted(1));
    Master().HighlightAgent(nullptr);
    EXPECT_FALSE(Buttons().ActiveSelf());
    EXPECT_FALSE(Highlighted(1));
}

// The fixture's level speeds up by 2.5. A release puts the agent back to 1 and also clears the
// lock, the button, the beam and the glow.
TEST_F(SpeedMasterTest, HoldingSetsTheLevelFactorAndReleaseSetsExactlyOne) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    Master().HighlightAgent(&Agent(0));
    Master().Speedup();
    EXPECT_TRUE(Master().TargetLocked());
    EXPECT_FLOAT_EQ(Agent(0).Speed(), 2.5f);
    EXPECT_FLOAT_EQ(Alpha("Fast"), 1);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::SpeedUp);
    EXPECT_TRUE(Find(std::string(kHand) + "/LaserGun/GlowFast").ActiveSelf());
    Master().ReleaseTarget();
    EXPECT_FALSE(Master().TargetLocked());
    EXPECT_FLOAT_EQ(Agent(0).Speed(), 1);
    EXPECT_FLOAT_EQ(Alpha("Fast"), 0.6f);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
    EXPECT_FALSE(Find(std::string(kHand) + "/LaserGun/GlowFast").ActiveSelf());
}

TEST_F(SpeedMasterTest, SlowDownWhileSpeedUpIsHeldSwitchesTheSameAgentAndTheBeam) {
    Master().HighlightAgent(&Agent(1));
    Master().Speedup();
    // Gives the held button time to pulse, so that a scale of exactly 1 afterwards shows that the
    // pulse was stopped and undone.
    w.Step(3);
    Master().SlowDown();
    // The level's slow factor replaces the fast one. Were they multiplied, the speed would be 2.5
    // x 0.25 = 0.625.
    EXPECT_FLOAT_EQ(Agent(1).Speed(), 0.25f);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::SlowDown);
    EXPECT_FLOAT_EQ(Alpha("Slow"), 1);
    EXPECT_FLOAT_EQ(Alpha("Fast"), 0.6f);
    EXPECT_FLOAT_EQ(Find("Canvas/Buttons/Fast").GetTransform().LocalScale().x, 1)
        << "stopped pulsing";
}

// No release is called here; the phase change alone has to free the agent, or it would keep
// running at the slow speed.
TEST_F(SpeedMasterTest, LeavingAimingWhileHeldRestoresSpeedHidesBeamAndButtons) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    Master().HighlightAgent(&Agent(0));
    Master().SlowDown();
    Game().SetGamePhase(GamePhase::Simulation);
    EXPECT_FLOAT_EQ(Agent(0).Speed(), 1);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
    EXPECT_FALSE(Buttons().ActiveSelf());
}

// Both calls have to cope with having no agent: the press takes no lock and shows no beam, and the
// release still sets the buttons to their resting look.
TEST_F(SpeedMasterTest, APressWithNothingFocusedDoesNothing) {
    Master().Speedup();
    EXPECT_FALSE(Master().TargetLocked());
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
    Master().ReleaseTarget();  // only resets the buttons
    EXPECT_FLOAT_EQ(Alpha("Slow"), 0.6f);
}

TEST_F(SpeedMasterTest, HidingTheBeamTwicePlaysIdleOnce) {
    auto* anim = Find("World/Level/Player").GetComponent<Animator>();
    Master().HighlightAgent(&Agent(0));
    Master().SlowDown();
    EXPECT_EQ(anim->CurrentState(), "Cast");
    ThePlayer().HideBeam();
    // Lets Idle run on for ten frames, so a restart by the second call would show as a smaller
    // state time.
    w.Step(10);
    float idleTime = anim->StateTime();
    ThePlayer().HideBeam();
    EXPECT_FLOAT_EQ(anim->StateTime(), idleTime) << "a second HideBeam does not restart Idle";
}

// The button disappears under the finger while the agent is still locked. The pointer's release
// must reach it even so, or the agent would keep its changed speed with no button left to free it.
TEST_F(SpeedMasterTest, ReleasingAButtonHiddenMidPressReleasesTheAgent) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    // Here the agent is focused through the aim ray, since the frames that carry the pointer input
    // also update the aim.
    ThePlayer().GetTransform().SetRotation(Quat::LookRotation(
        Agent(0).GetTransform().Position() - ThePlayer().GetTransform().Position()));
    Frame();
    ASSERT_TRUE(Buttons().ActiveSelf());
    Vec2 slow = Centre("Slow");
    Frame([&] { Input::PressPointer(slow); });
    ASSERT_FLOAT_EQ(Agent(0).Speed(), 0.25f);
    Master().HighlightAgent(nullptr);  // the aim missed for a frame: the buttons hide
    Frame([] { Input::ReleasePointer(); });
    EXPECT_FALSE(Master().TargetLocked());
    EXPECT_FLOAT_EQ(Agent(0).Speed(), 1);
    EXPECT_EQ(ThePlayer().ShownBeam(), Player::Beam::None);
}

namespace {
// Recording mode is chosen when the fixture is constructed, so these tests create the fixture
// themselves instead of deriving from it.
std::unique_ptr<AimingFixture> Recording() {
    return std::make_unique<AimingFixture>(/*recording=*/true);
}
}  // namespace

// The hand must be on the button as soon as the press returns. After the release it gets 30
// frames, half a second, to lift and hide.
TEST(SpeedMasterRecording, EachPressShowsTheHandOnTheButtonAndEachReleaseLiftsIt) {
    auto f = Recording();
    SceneObject& hand = f->Find("Canvas/Hand");
    f->Master().HighlightAgent(&f->Agent(0));
    f->Master().SlowDown();
    EXPECT_TRUE(hand.ActiveSelf());
    Vec3 button = f->Find("Canvas/Buttons/Slow").GetTransform().Position();
    EXPECT_NEAR(hand.GetTransform().Position().x, button.x, 1e-3);
    f->Master().ReleaseTarget();
    f->w.Step(30);
    EXPECT_FALSE(hand.ActiveSelf());
}

TEST(SpeedMasterRecording, AReleaseWithTheHandHiddenLogsNothing) {
    auto f = Recording();
    f->Game().SetGamePhase(GamePhase::SpeedManipulation);
    f->Master().HighlightAgent(&f->Agent(0));
    f->Master().SlowDown();
    f->Master().ReleaseTarget();
    // Waits until the first release has hidden the hand, which is the state the second release has
    // to meet.
    f->w.Step(30);
    ASSERT_FALSE(f->Find("Canvas/Hand").ActiveSelf());
    // Capture starts only now, so lines from the setup and the first release do not count.
    LogCapture log;
    f->Game().SetGamePhase(
        GamePhase::Simulation);  // releases the target again, as a level end does
    f->w.Step(30);
    // The first line is read only when the check fails, and then the list is known not to be
    // empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_FALSE(f->Find("Canvas/Hand").ActiveSelf());
}
