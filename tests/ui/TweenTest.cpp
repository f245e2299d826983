// The looping tween: its entry from nothing, its pulse, its exit that hides it, and the
// tall-screen fitter's threshold.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Screen.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "ui/GameplayScreenSizeFitter.h"
#include "ui/Tween.h"

using namespace platform;

namespace {
// The exit's length for scales 0.9 and 1.1 over a period of 1 s: 1 / (3 * 2pi * 0.1).
constexpr float kExit = 0.5305f;
// Rounds down to whole frames at 60 a second: 0.25 s gives 15, and kExit, 31.83 frames, gives 31.
constexpr int kFrames(float seconds) { return static_cast<int>(seconds * 60); }

class TweenTest : public ::testing::Test, protected ContentFixture {
protected:
    // Scales 0.9 and 1.1 over one second make a pulse with mean 1 and swing 0.1, the numbers used
    // throughout. The step after Build lets the element begin its first showing before a test
    // touches it.
    SceneObject& Element(bool hasEntry, bool hasExit, float cycles = 2) {
        SceneObject& e = Build(R"({ "name": "E", "components": [ { "type": "RectTransform" },
            { "type": "Tween", "scale1": 0.9, "scale2": 1.1, "T": 1, "hasEntry": )" +
                               std::string(hasEntry ? "true" : "false") + R"(, "hasExit": )" +
                               (hasExit ? "true" : "false") + R"(, "cycles": )" +
                               std::to_string(cycles) + " } ] }");
        w.Step();
        return e;
    }
    // Hidden once and shown again, as an element is on its second showing.
    void ShowAgain(SceneObject& e) {
        e.SetActive(false);
        e.SetActive(true);
    }
    static float Scale(const SceneObject& e) { return e.GetTransform().LocalScale().x; }
    // Steps until the element hides itself; the frames it took, or -1 after `limit`.
    int FramesUntilHidden(SceneObject& e, int limit) {
        for (int i = 1; i <= limit; ++i) {
            w.Step();
            if (!e.ActiveSelf()) return i;
        }
        return -1;
    }
};
}  // namespace

TEST_F(TweenTest, OnItsSecondShowingItGrowsInFromNothingThenPulsesOnceASecond) {
    SceneObject& e = Element(true, false);
    ShowAgain(e);
    EXPECT_FLOAT_EQ(Scale(e), 0) << "hiding left it at nothing";
    w.Step();
    // The entry rises three times as fast as the pulse at its steepest, 2 pi * 0.1 a second. That
    // is about 0.0314 a frame, and so 1 / 1.885 = 0.5305 s from 0 to 1.
    EXPECT_NEAR(Scale(e), 2 * 3.1415927f * 0.1f * 3 / 60, 1e-5)
        << "the frame after the showing rises by its share";
    w.Step(kFrames(0.25f) - 1);
    EXPECT_NEAR(Scale(e), 1.0f * 0.25f / kExit, 0.05f) << "a linear rise";
    // Brings the total to 33 frames, just past the entry's 31.83, so that the small scales of the
    // entry don't count in the lowest value below.
    w.Step(kFrames(kExit - 0.25f) + 2);
    float low = 2, high = 0;
    // 60 frames are one whole period, so both the lowest and the highest point of the pulse are
    // passed.
    for (int i = 0; i < 60; ++i) {
        w.Step();
        low = std::min(low, Scale(e));
        high = std::max(high, Scale(e));
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);
}

TEST_F(TweenTest, WithoutEntryItPulsesFromTheMeanAtOnceAndIsLeftAtTheMeanWhenHidden) {
    SceneObject& e = Element(false, false);
    // A scale the tween would not choose; finding 1 after the next showing proves that it was put
    // back to the mean.
    e.GetTransform().SetLocalScale({0.3f, 0.3f, 1});
    ShowAgain(e);
    EXPECT_FLOAT_EQ(Scale(e), 1);
    w.Step();
    EXPECT_NEAR(Scale(e), 1, 1e-5) << "the pulse's first frame shows the mean";
    // A quarter of the period after the mean, where the sine is at its top: 1 + 0.1.
    w.Step(kFrames(0.25f));
    EXPECT_NEAR(Scale(e), 1.1f, 0.005f);
}

TEST_F(TweenTest, WithExitItPulsesItsCyclesThenShrinksAwayAndHides) {
    SceneObject& e = Element(true, true, 2);
    ShowAgain(e);
    // A frame's wait, the entry, two and a half periods of pulse (less the phase the entry
    // overshot by), then the exit.
    const int frames = FramesUntilHidden(e, 400);
    // 1 + 31 + 150 + 31 = 213 frames. The margin of 6 covers the rounding down of each part and
    // the phase carried over from the entry.
    EXPECT_NEAR(frames, 1 + kFrames(kExit) + kFrames(2.5f) + kFrames(kExit), 6);
    EXPECT_FLOAT_EQ(Scale(e), 0) << "ready to grow in on its next showing";
}

TEST_F(TweenTest, ExitDuringTheEntryShrinksFromTheScaleReachedOverTheWholeExit) {
    SceneObject& e = Element(true, true);
    ShowAgain(e);
    // About a third of the entry, so the scale is near 0.3 when the exit begins.
    w.Step(10);
    const float reached = Scale(e);
    ASSERT_GT(reached, 0.1f);
    e.GetComponent<Tween>()->Exit();
    EXPECT_FLOAT_EQ(Scale(e), reached) << "the exit starts where the entry was";
    // 28 frames of an exit of 31.83 leave about 12% of the scale reached. Had the exit kept the
    // speed of a full-size one, the element would be gone after about ten frames.
    w.Step(kFrames(kExit) - 3);
    EXPECT_TRUE(e.ActiveSelf());
    EXPECT_GT(Scale(e), 0);
    EXPECT_LT(Scale(e), reached * 0.2f);
    w.Step(5);
    EXPECT_FALSE(e.ActiveSelf());
}

TEST_F(TweenTest, ExitOnAHiddenElementDoesNothingAndExitImmediatelyHidesAtOnce) {
    SceneObject& e = Element(true, false);
    e.SetActive(false);
    LogCapture log;
    // Counted so that an exit routine started on the hidden element would show up, even if it had
    // no visible effect.
    const std::size_t routines = w.world.Routines().Count();
    e.GetComponent<Tween>()->Exit();
    EXPECT_FALSE(e.ActiveSelf());
    EXPECT_EQ(w.world.Routines().Count(), routines);
    EXPECT_TRUE(log.lines.empty());
    // Shown again first, because ExitImmediately is tested on a visible element here. It must
    // leave the scale at 0, ready for the next entry.
    e.SetActive(true);
    e.GetComponent<Tween>()->ExitImmediately();
    EXPECT_FALSE(e.ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(e), 0);
}

TEST_F(TweenTest, ScalesThatDoNotRiseAndAPeriodOfZeroAreRefused) {
    for (const char* values :
         {R"("scale1": 1.1, "scale2": 1.1, "T": 1)", R"("scale1": 0.9, "scale2": 1.1, "T": 0)"}) {
        SCOPED_TRACE(values);
        EXPECT_THROW(
            Build(std::string(R"({ "name": "E", "components": [ { "type": "RectTransform" },
                                         { "type": "Tween", )") +
                  values + " } ] }"),
            ContentError);
    }
}

namespace {
struct ScreenCase {
    const char* what;
    int width, height;
    float scale;
};
class ScreenFit : public ::testing::TestWithParam<ScreenCase>, protected ContentFixture {};
}  // namespace

TEST_P(ScreenFit, ShrinksBothRectanglesOnlyOnScreensMoreThanTwiceAsTallAsWide) {
    // Set before the canvas is built, because the fitter measures the screen when it starts.
    Screen::SetSize(GetParam().width, GetParam().height);
    SceneObject& canvas = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" },
        { "type": "GameplayScreenSizeFitter", "affinitySliderRect": { "ref": "Buttons" },
          "affinityRankRect": { "ref": "Panels" } } ],
      "children": [ { "name": "Buttons", "components": [ { "type": "RectTransform" } ] },
                    { "name": "Panels", "components": [ { "type": "RectTransform" } ] } ] })");
    w.Step();  // the fitter fits the screen as it starts
    for (const char* name : {"Buttons", "Panels"}) {
        SCOPED_TRACE(name);
        const Vec3 scale = canvas.GetTransform().Find(name)->LocalScale();
        EXPECT_FLOAT_EQ(scale.x, GetParam().scale);
        EXPECT_FLOAT_EQ(scale.y, GetParam().scale);
        EXPECT_FLOAT_EQ(scale.z, GetParam().scale);
    }
}

// 1600 / 720 and 2400 / 1080 are both about 2.22 and shrink to 0.8. 2160 / 1080 is exactly 2,
// which must still count as fitting.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Values(ScreenCase{"usual phone", 720, 1280, 1},
                                           ScreenCase{"exactly twice", 1080, 2160, 1},
                                           ScreenCase{"tall", 720, 1600, 0.8f},
                                           ScreenCase{"taller", 1080, 2400, 0.8f},
                                           ScreenCase{"landscape", 1600, 720, 1}),
                         CaseName());
