/*
 * Checks the scale pulses and the flight of an interface element by stepping frames by hand and
 * reading its scale or position after them. Each test builds one element in a fresh world and
 * starts an animation on it between frames, so the animation moves on only with w.Step. A default
 * step is 1/60 s, which makes a pulse of period 1 last 60 frames. Counts of the world's routines
 * show whether a call started, replaced or refused an animation.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/content/ComponentRegistry.h"
#include "support/ContentFixture.h"
#include "ui/AnimatedUI.h"

using namespace platform;

namespace {
// Opens the protected repertoire to the tests.
class Animated : public AnimatedUI {
public:
    using AnimatedUI::FlyTowards;
    using AnimatedUI::Highlight;
    using AnimatedUI::ILerpScale;
    using AnimatedUI::Scale;
    using AnimatedUI::SetScale;
    using AnimatedUI::StopTween;
    using AnimatedUI::Tween;
};
constexpr float kForever = std::numeric_limits<float>::max();
}  // namespace

class AnimatedUITest : public ::testing::Test, protected ContentFixture {
protected:
    void SetUp() override {
        // The type must be registered before Build, which looks it up by this name.
        ComponentRegistry::Global().Add<Animated>("TestAnimated");
        SceneObject& o = Build(
            R"({ "name": "E", "components": [ { "type": "RectTransform" }, { "type": "TestAnimated" } ] })");
        e = o.GetComponent<Animated>();
    }
    Animated* e = nullptr;
};

TEST_F(AnimatedUITest, APulseFromTheMeanRisesToTheTopAQuarterPeriodLater) {
    w.Step();  // started in a running game, where the frame's time is known
    e->Tween(0.9f, 1.1f, 1, true, kForever);
    EXPECT_NEAR(e->Scale(), 1.0f, 1e-5) << "the first frame shows the mean";
    // 15 frames are 0.25 s, the top of the wave; 30 more reach 0.75 s, the bottom, and the last 15
    // complete the period.
    w.Step(15);
    EXPECT_NEAR(e->Scale(), 1.1f, 0.005);
    w.Step(30);
    EXPECT_NEAR(e->Scale(), 0.9f, 0.005);
    w.Step(15);
    EXPECT_NEAR(e->Scale(), 1.0f, 0.01);
}

TEST_F(AnimatedUITest, PulsesAdvanceByTheTimeOfTheFrameThatShowedEachStep) {
    w.Step(1, 0.25f);  // a long frame, in which the pulses start
    e->Tween(0.9f, 1.1f, 1, true, kForever);
    // The pulse must advance by the earlier 0.25 s, not this frame's 0.01 s, which would leave the
    // scale near 1.006.
    w.Step(1, 0.01f);
    EXPECT_NEAR(e->Scale(), 1.1f, 1e-4) << "a quarter period after the mean was shown";
    e->StopTween();
    e->SetScale(1);
    w.Step(1, 0.25f);
    e->Highlight(0.2f, 1);
    w.Step(1, 0.01f);
    EXPECT_NEAR(e->Scale(), 1.2f, 1e-4);
}

TEST_F(AnimatedUITest, TweeningAgainLeavesOnePulseAndStopKeepsTheScaleReached) {
    std::size_t before = w.world.Routines().Count();
    e->Tween(0.9f, 1.1f, 1, true, kForever);
    // Moves the scale off the mean, so that finding 1.0 below proves a restart.
    w.Step(7);
    e->Tween(0.9f, 1.1f, 1, true, kForever);
    EXPECT_EQ(w.world.Routines().Count(), before + 1);
    EXPECT_NEAR(e->Scale(), 1.0f, 1e-5) << "restarted from the mean";
    w.Step(5);
    float reached = e->Scale();
    e->StopTween();
    w.Step(5);
    EXPECT_EQ(e->Scale(), reached);
}

TEST_F(AnimatedUITest, APulseBelowTheRangeRisesFirstAndAboveItEndsAtOnce) {
    e->SetScale(0.5f);
    e->Tween(0.9f, 1.1f, 1, false, kForever);
    float last = e->Scale();
    for (int i = 0; i < 10; ++i) {
        w.Step();
        EXPECT_GT(e->Scale(), last) << "a linear rise towards the mean";
        last = e->Scale();
        // The steady rise is claimed only up to the mean, so the comparison stops there.
        if (last >= 1.0f) break;
    }
    e->SetScale(1.3f);
    // This count includes the endless pulse from above; 1.3 lies over the top of 1.1, so the
    // second call adds none in its place.
    std::size_t before = w.world.Routines().Count();
    e->Tween(0.9f, 1.1f, 1, false, kForever);
    EXPECT_EQ(w.world.Routines().Count(), before - 1) << "the old pulse stopped, the new one ended";
    EXPECT_FLOAT_EQ(e->Scale(), 1.3f);
}

TEST_F(AnimatedUITest, LerpScaleStopsShortOfItsTarget) {
    RoutineHandle h = e->StartRoutine(e->ILerpScale(1, 0, 0.3f));
    // 0.3 s is 18 frames: the routine still runs after 17 and is over after 19. One frame's share
    // is 1/18, about 0.056, hence the bound of 0.1 on what remains.
    w.Step(17);
    EXPECT_TRUE(h.IsRunning());
    w.Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_GT(e->Scale(), 0);
    EXPECT_LT(e->Scale(), 0.1f);
}

TEST_F(AnimatedUITest, FlyingTowardsAPointAlreadyWithinReachDoesNotMove) {
    auto* rect = e->GetComponent<RectTransform>();
    rect->SetAnchoredPosition({10, 10});
    std::size_t before = w.world.Routines().Count();
    // The target is 2 px away, inside the reach of 5, so no routine starts.
    e->FlyTowards({12, 10}, 100, 0, 5);
    EXPECT_EQ(w.world.Routines().Count(), before);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{10, 10}));
    e->FlyTowards({110, 10}, 600, 0, 1);  // 10 px a frame, never past the target
    w.Step(5);
    EXPECT_NEAR(rect->AnchoredPosition().x, 60, 1e-3);
    // The remaining 50 px take 5 frames; the other 15 would show an overshoot.
    w.Step(20);
    EXPECT_NEAR(rect->AnchoredPosition().x, 110, 1e-3);
}
