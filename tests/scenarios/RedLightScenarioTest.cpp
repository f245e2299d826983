// The red-light level played through the program with its solution scripts.
#include <gtest/gtest.h>

#include "support/LevelScenario.h"

namespace {
class RedLightScenario : public LevelScenario {
protected:
    RedLightScenario() : LevelScenario("redlight") {}

    // The panel is up from the level's first frame until the tap, and the player may aim one
    // frame after the tap.
    void ExpectPanelUntilTheTap(const TraceLines& trace) {
        auto open = Find(trace, "popup", {{"name", "PopupSquidGameSaveHim"}, {"op", "open"}});
        auto close = Find(trace, "popup", {{"name", "PopupSquidGameSaveHim"}, {"op", "close"}});
        auto tap = Find(trace, "phase", {{"from", "TapToStart"}, {"to", "Simulation"}});
        auto aim = Find(trace, "phase", {{"to", "SpeedManipulation"}});
        ASSERT_FALSE(open.is_null() || close.is_null() || tap.is_null() || aim.is_null());
        // Frame 0 or 1 both count as the start of the level.
        EXPECT_LE(open["frame"].get<int>(), 1);
        EXPECT_EQ(close["frame"], tap["frame"]);
        // The tap first moves the phase to Simulation; SpeedManipulation follows in the next
        // frame, not in the same one.
        EXPECT_EQ(aim["frame"].get<int>(), tap["frame"].get<int>() + 1);
    }
};
}  // namespace

TEST_F(RedLightScenario, HoldingHimStillUnderTheGazeWinsAndTheVictoryPanelOpensASecondLater) {
    TraceLines trace = Play(WholeRun::Solution("redlight.win.script"), 17);
    ExpectPanelUntilTheTap(trace);
    // One outcome in the whole run: nothing ends the level a second time while the panel is
    // awaited or shown.
    ASSERT_EQ(Events(trace, "endgame").size(), 1u);
    auto end = Find(trace, "endgame");
    EXPECT_EQ(end["victory"], true);
    EXPECT_EQ(end["delay"], 1.0);
    auto ended = Find(trace, "phase", {{"from", "SpeedManipulation"}, {"to", "Simulation"}});
    ASSERT_FALSE(ended.is_null());
    // The phase leaves SpeedManipulation in the very frame the outcome is decided, not when the
    // panel opens.
    EXPECT_EQ(ended["frame"], end["frame"]);
    auto open = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "open"}});
    auto save = Find(trace, "save", {{"level", level + 1}});
    ASSERT_FALSE(open.is_null() || save.is_null());
    // Both events fall on whole frames, so the gap may differ from the delay by one frame; the
    // small extra term absorbs rounding.
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 1.0, kFrame + 1e-6);
    EXPECT_EQ(save["frame"], open["frame"]);
    // One speed event below 0.1 anywhere in the run is enough; this shows that the win came with
    // him held rather than walking freely.
    bool held = false;
    for (const auto& e : Events(trace, "speed"))
        held = held || (e["agent"] == "MainCharacter" && e["speed"].get<double>() < 0.1);
    EXPECT_TRUE(held) << "the slow-down button held him below 0.1";
    EXPECT_FALSE(Find(trace, "level", {{"level", level + 1}}).is_null())
        << "Continue starts the next level";
}

TEST_F(RedLightScenario, DoingNothingHeIsShotAndTheLossPanelOpensTwoSecondsLater) {
    TraceLines trace = Play(WholeRun::Solution("redlight.lose.script"), 14);
    ExpectPanelUntilTheTap(trace);
    ASSERT_EQ(Events(trace, "endgame").size(), 1u);
    auto end = Find(trace, "endgame");
    EXPECT_EQ(end["victory"], false);
    EXPECT_EQ(end["delay"], 2.0);
    EXPECT_FALSE(Find(trace, "sound", {{"name", "Gunshot"}, {"op", "play"}}).is_null());
    auto open = Find(trace, "popup", {{"name", "PopupLoss"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 2.0, kFrame + 1e-6);
    EXPECT_TRUE(Find(trace, "save", {{"level", level + 1}}).is_null()) << "no save of a loss";
    auto retried = Events(trace, "level");
    // The first event is the run's own start of the level and the second comes from Retry, so
    // exactly two means nothing else restarted it.
    ASSERT_EQ(retried.size(), 2u);
    EXPECT_EQ(retried[1]["level"], level) << "Retry starts the same level";
}
