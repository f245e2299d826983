// The fire level played through the program with its solution scripts: each of the three
// endings, its delay, its popup, and the save that only a victory makes.
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "support/LevelScenario.h"

namespace {
class FireScenario : public LevelScenario {
protected:
    FireScenario() : LevelScenario("fire") {}
};

struct Ending {
    const char* what;
    const char* script;
    bool victory;
    bool fireFighterHit;
};
class FireEnding : public FireScenario, public ::testing::WithParamInterface<Ending> {};
}  // namespace

TEST_P(FireEnding, EndsOnceAndOpensItsPanelASecondLater) {
    const Ending& c = GetParam();
    const TraceLines trace = Play(WholeRun::Solution(c.script), 14);
    const auto ends = Events(trace, "endgame");
    ASSERT_EQ(ends.size(), 1u);
    const auto& end = ends[0];
    EXPECT_EQ(end["victory"], c.victory);
    EXPECT_EQ(end["delay"], 1.0);
    EXPECT_FALSE(
        Find(trace, "phase", {{"frame", end["frame"]}, {"from", "SpeedManipulation"}}).is_null())
        << "the aiming ends as the level is decided";

    // Whether a sound of that source starts in the frame the level is decided.
    auto played = [&](const std::string& prefix) {
        return !SoundsPlayed(trace, prefix, {{"frame", end["frame"]}}).empty();
    };
    EXPECT_EQ(played("Victory"), c.victory);
    EXPECT_EQ(played("FemaleDead"), !c.victory) << "she cries out on every loss";
    EXPECT_EQ(played("MaleDead"), c.fireFighterHit);
    EXPECT_EQ(played("Hit"), c.fireFighterHit);

    const auto open =
        Find(trace, "popup", {{"name", c.victory ? "PopupVictory" : "PopupLoss"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 1.0, kFrame + 1e-6);
    EXPECT_FALSE(Find(trace, "phase", {{"frame", open["frame"]}, {"to", "EndGame"}}).is_null());

    // The record is written at once only on a victory, with the next level; after a loss the
    // run's own save at its end keeps the level the new record held (the run chose the fire
    // level to try it).
    const auto atOnce = Find(trace, "save", {{"frame", open["frame"]}});
    EXPECT_EQ(atOnce.is_null(), !c.victory);
    if (c.victory) {
        EXPECT_EQ(atOnce["level"], level + 1);
    }
    for (const auto& save : Events(trace, "save"))
        EXPECT_EQ(save["level"], c.victory ? level + 1 : 1) << save.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FireEnding,
    ::testing::Values(Ending{"on the mattress", "fire.win.script", true, false},
                      Ending{"slowed onto the mattress", "fire.win2.script", true, false},
                      Ending{"on the ground", "fire.lose.script", false, false},
                      Ending{"on a firefighter", "fire.firefighter.script", false, true}),
    CaseName());

TEST_F(FireScenario, TheWinningChangeIsAFasterFallAndContinueStartsTheNextLevel) {
    const TraceLines trace = Play(WholeRun::Solution("fire.win.script"), 12);
    const auto fast = Find(trace, "speed", {{"agent", "Girl"}, {"speed", 2.5}});
    ASSERT_FALSE(fast.is_null()) << "the speed-up button was held on her";
    const auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_LT(TimeOf(fast), TimeOf(end));
    const auto speeds = Events(trace, "speed");
    EXPECT_EQ(speeds.back()["agent"], "Girl");
    EXPECT_EQ(speeds.back()["speed"], 1.0);
    EXPECT_EQ(speeds.back()["frame"], end["frame"]) << "the landing releases her";
    EXPECT_FALSE(Find(trace, "level", {{"level", level + 1}}).is_null())
        << "Continue starts the next level";
}

TEST_F(FireScenario, TheAimingStartsInTheFrameOfTheTap) {
    const TraceLines trace = Play(WholeRun::Solution("fire.lose.script"), 9);
    const auto phases = Events(trace, "phase");
    ASSERT_GE(phases.size(), 2u);
    EXPECT_EQ(phases[0]["to"], "Simulation");
    EXPECT_EQ(phases[1]["to"], "SpeedManipulation");
    EXPECT_EQ(phases[1]["frame"], phases[0]["frame"]) << "the aiming starts with the tap";
}
