/*
 * Checks the pointing hand that shows a player where to press: it appears at a point, waits,
 * shrinks as if pressing, and grows back before it hides. Each test builds a small canvas through
 * Make, calls one of the hand's actions and then steps the world frame by frame, reading the
 * image's scale and whether it is active. Frame counts are set just before and after the
 * half-second delay, at 60 frames a second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ContentFixture.h"
#include "ui/HandIcon.h"

using namespace platform;

class HandIconTest : public ::testing::Test, protected ContentFixture {
protected:
    // The image starts inactive, so a test that finds it active knows the hand switched it on. The
    // delay is fixed at 0.5 s, or 30 frames; only the zoom time varies.
    HandIcon* Make(float zoomTime) {
        SceneObject& o =
            Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Hand", "components": [ { "type": "HandIcon", "handRect": { "ref": "Image" },
                "heldDownScale": 0.8, "zoomTime": )" +
                  std::to_string(zoomTime) + R"(, "delayTime": 0.5 } ],
              "children": [ { "name": "Image", "active": false, "components": [ { "type": "RectTransform" } ] } ] } ] })");
        image = &o.GetTransform().Find("Hand/Image")->Owner();
        return o.GetTransform().Find("Hand")->Owner().GetComponent<HandIcon>();
    }
    float Scale() const { return image->GetTransform().LocalScale().x; }
    SceneObject* image = nullptr;
};

TEST_F(HandIconTest, AppearsAtTheButtonWaitsThenPresses) {
    HandIcon* hand = Make(0.25f);
    hand->HoldDown({300, 200});
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_NEAR(image->GetTransform().Position().x, 300, 1e-3);
    w.Step(29);
    EXPECT_FLOAT_EQ(Scale(), 1);
    w.Step(20);
    EXPECT_LT(Scale(), 1);
    // 69 frames: the 30 of the delay and the 15 of the press are over, so the hand rests at its
    // held scale.
    w.Step(20);
    EXPECT_NEAR(Scale(), 0.8f, 0.02);
}

TEST_F(HandIconTest, PressingTheOtherButtonWhileHeldMovesTheHandAtOnceAndPressesAgain) {
    HandIcon* hand = Make(0.25f);
    hand->HoldDown({300, 200});
    w.Step(60);
    ASSERT_NEAR(Scale(), 0.8f, 0.02);
    hand->HoldDown({500, 200});
    EXPECT_NEAR(image->GetTransform().Position().x, 500, 1e-3);
    EXPECT_FLOAT_EQ(Scale(), 1);
    w.Step(29);
    EXPECT_FLOAT_EQ(Scale(), 1) << "waits again before pressing";
    w.Step(20);
    EXPECT_NEAR(Scale(), 0.8f, 0.02);
}

TEST_F(HandIconTest, PullingUpMidPressScalesBackFromWhereItIsThenHides) {
    HandIcon* hand = Make(0.5f);
    hand->HoldDown({100, 100});
    w.Step(45);  // 0.25 s into the press
    float reached = Scale();
    ASSERT_LT(reached, 0.95f);
    // Letting go must start from the scale reached; a jump to 0.8 or 1 would show as a jerk.
    hand->PullUp();
    EXPECT_NEAR(Scale(), reached, 1e-5);
    w.Step(31);
    EXPECT_NEAR(Scale(), 1, 0.02);
    EXPECT_TRUE(image->ActiveSelf());
    w.Step(31);
    EXPECT_FALSE(image->ActiveSelf());
}

TEST_F(HandIconTest, WithoutZoomTimeTheHandShowsNoScaleChange) {
    HandIcon* hand = Make(0);
    hand->HoldDown({100, 100});
    // Past the 30 frames of delay, where a press would have begun.
    w.Step(40);
    EXPECT_FLOAT_EQ(Scale(), 1);
    hand->PullUp();
    w.Step(31);
    EXPECT_FALSE(image->ActiveSelf());
}

TEST_F(HandIconTest, PulsingPressesAgainAndAgainUntilHidden) {
    HandIcon* hand = Make(0.25f);  // a press of 0.5 s, a release of 0.5 s, then 1 s of rest
    hand->Pulse({300, 200});
    EXPECT_TRUE(image->ActiveSelf());
    EXPECT_NEAR(image->GetTransform().Position().x, 300, 1e-3);
    float lowest = 1, highestAfter = 0;
    for (int pulse = 0; pulse < 3; ++pulse) {
        // The samples fall just after the end of the press and of the release. A round here is 122
        // frames against the pulse's 120, so they drift only two frames a round.
        w.Step(31);
        lowest = std::min(lowest, Scale());
        w.Step(31);
        highestAfter = std::max(highestAfter, Scale());
        EXPECT_TRUE(image->ActiveSelf()) << "pulse " << pulse;
        w.Step(60);
    }
    EXPECT_NEAR(lowest, 0.8f, 0.02);
    EXPECT_NEAR(highestAfter, 1, 0.02);
    w.Step(30);
    EXPECT_LT(Scale(), 0.95f) << "still pulsing";
    hand->HideImmediately();
    EXPECT_FALSE(image->ActiveSelf());
}
