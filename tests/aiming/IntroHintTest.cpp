// The first-play hint on the first level: the tutorial hand pulses over the winning button with
// a cue to hold it, until the first press that changes a speed, and never again after it.
#include <gtest/gtest.h>

#include "aiming/IntroHint.h"
#include "aiming/SpeedMaster.h"
#include "platform/core/RunSettings.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerDataManager.h"
#include "support/LevelFixture.h"
#include "support/SaveFile.h"

using platform::Vec2;

namespace {
class IntroHintOnTheFirstLevel : public LevelFixture {
protected:
    IntroHintOnTheFirstLevel() : LevelFixture(1) {}

    platform::SceneObject& Canvas(const std::string& path) {
        IntroHint* hint = game.GetWorld().FindObjectOfType<IntroHint>();
        if (!hint) throw std::runtime_error("no hint in the scene");
        return hint->GetTransform().Parent()->Find("Canvas/" + path)->Owner();
    }
    bool HandShown() { return Canvas("TutorialHand").ActiveInHierarchy(); }
    bool CueShown() { return Canvas("TutorialHold").ActiveInHierarchy(); }
    Vec2 HandAt() {
        platform::Vec3 p = Canvas("TutorialHand").GetTransform().Position();
        return {p.x, p.y};
    }
    Vec2 Centre(const std::string& element) { return *game.Interface().ElementCentre(element); }
    // From the tap to the first frame with the old man under the aim.
    void ToFocus() {
        Tap();
        Until(GamePhase::SpeedManipulation);
        for (int i = 0; i < 120 && !SpeedMaster::Instance()->FocusAgent(); ++i) Frame();
        ASSERT_NE(SpeedMaster::Instance()->FocusAgent(), nullptr);
        Frame();
    }
    void Hold(const std::string& button) {
        const Vec2 at = Centre(button);
        game.SetInputFeed([at] { platform::Input::PressPointer(at); });
        Frame();
        game.SetInputFeed(nullptr);
    }
    void Release() {
        game.SetInputFeed([] { platform::Input::ReleasePointer(); });
        Frame();
        game.SetInputFeed(nullptr);
    }
    // Whether the hand or the cue showed on any of the next `count` frames.
    bool HintSeenWithin(int count) {
        bool seen = false;
        for (int i = 0; i < count; ++i) {
            Frame();
            seen = seen || HandShown() || CueShown();
        }
        return seen;
    }
};
}  // namespace

TEST_F(IntroHintOnTheFirstLevel, ANewRecordShowsItOverFastUntilTheFirstPressAndSavesThat) {
    ASSERT_FALSE(PlayerDataManager::GetPlayerData().introComplete);
    Tap();
    EXPECT_FALSE(HandShown()) << "not while the view turns: no agent can be aimed at yet";
    ToFocus();
    ASSERT_TRUE(HandShown());
    EXPECT_TRUE(CueShown());
    // Beside the label, on the button's lower right.
    const Vec2 fast = Centre("SpeedUpButton"), hand = HandAt();
    EXPECT_GT(hand.x, fast.x);
    EXPECT_LT(hand.y, fast.y);
    EXPECT_TRUE(Canvas("SpeedButtons/SpeedUpButton")
                    .GetComponent<platform::RectTransform>()
                    ->GetScreenRect()
                    .Contains(hand));

    Hold("SpeedUpButton");
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(CueShown());
    EXPECT_TRUE(PlayerDataManager::GetPlayerData().introComplete);
    Seconds(0.3);
    Release();
    ASSERT_NE(SpeedMaster::Instance()->FocusAgent(), nullptr) << "he is still under the aim";
    EXPECT_FALSE(HintSeenWithin(60)) << "the hint does not come back after the release";

    game.Shutdown();
    const auto saved = ReadSaveFile(dir.File("player.kvel"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->introComplete);
}

TEST_F(IntroHintOnTheFirstLevel, ACompletedIntroductionShowsNoHint) {
    PlayerDataManager::GetPlayerData().introComplete = true;
    ToFocus();
    EXPECT_FALSE(HintSeenWithin(60));
}

TEST_F(IntroHintOnTheFirstLevel, APressThatChangesNoSpeedLeavesTheIntroductionToCome) {
    // Before the crossing no agent is under the aim: the buttons change nothing then.
    Tap();
    SpeedMaster::Instance()->Speedup();
    SpeedMaster::Instance()->ReleaseSpeedup();
    EXPECT_FALSE(PlayerDataManager::GetPlayerData().introComplete);
    ToFocus();
    EXPECT_TRUE(HandShown());
}

TEST_F(IntroHintOnTheFirstLevel, RecordingModeKeepsItsOwnHandOnThePresses) {
    platform::RunSettings::Current().recording = true;
    ToFocus();
    EXPECT_FALSE(HandShown()) << "no hint in recording mode";
    Hold("SpeedUpButton");
    EXPECT_TRUE(HandShown()) << "the recording hand presses the button";
    EXPECT_FALSE(CueShown());
    platform::RunSettings::Current().recording = false;
}
