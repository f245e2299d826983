// The running race played through the program with its solution scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "support/CaseName.h"
#include "support/LevelScenario.h"

namespace {
class RunningScenario : public LevelScenario {
protected:
    RunningScenario() : LevelScenario("running") {}
};

struct Race {
    const char* what;
    const char* script;
    const char* first;   // who arrives first and celebrates
    const char* second;  // who arrives next, cries and ends the race
    bool victory;
    const char* pressed;  // the agent whose speed the script changed, and to what
    double speed;
};

class RunningRace : public RunningScenario, public ::testing::WithParamInterface<Race> {};
}  // namespace

TEST_P(RunningRace, TheFirstToArriveCelebratesAndTheNextArrivalEndsTheRace) {
    const Race& race = GetParam();
    TraceLines trace = Play(WholeRun::Solution(race.script), 15);
    if (race.pressed) {
        bool pressed = false;
        for (const auto& e : Events(trace, "speed"))
            pressed = pressed || (e["agent"] == race.pressed &&
                                  std::abs(e["speed"].get<double>() - race.speed) < 1e-4);
        EXPECT_TRUE(pressed) << race.pressed << " was never at " << race.speed;
    }

    TraceLines arrivals = Events(trace, "arrive");
    ASSERT_EQ(arrivals.size(), 2u);
    const char* result = race.victory ? "Won" : "Lost";
    EXPECT_EQ(arrivals[0]["runner"], race.first);
    EXPECT_EQ(arrivals[0]["first"], true) << "the first to arrive celebrates";
    EXPECT_EQ(arrivals[0]["result"], result) << "the first arrival decides the result";
    EXPECT_EQ(arrivals[1]["runner"], race.second);
    EXPECT_EQ(arrivals[1]["first"], false) << "the next one cries";
    EXPECT_EQ(arrivals[1]["result"], result) << "and does not change it";

    // Aiming ends with the second arrival, not the first.
    auto aiming = Find(trace, "phase", {{"from", "SpeedManipulation"}});
    ASSERT_FALSE(aiming.is_null());
    EXPECT_EQ(aiming["to"], "Simulation");
    EXPECT_EQ(aiming["frame"], arrivals[1]["frame"]);

    // The view turns to the finish first; the panel follows 2 s after the end is asked for.
    auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    ASSERT_EQ(Events(trace, "endgame").size(), 1u);
    EXPECT_EQ(end["victory"], race.victory);
    EXPECT_EQ(end["delay"], 2.0);
    EXPECT_GT(TimeOf(end), TimeOf(arrivals[1]) + 0.1) << "after the turn";
    const char* panel = race.victory ? "PopupVictory" : "PopupLoss";
    auto open = Find(trace, "popup", {{"name", panel}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 2.0, kFrame + 1e-6);

    // Only a victory saves, and it saves the next level; the panel's button starts that level,
    // or the race again after a loss.
    auto saved = Find(trace, "save", {{"level", level + 1}});
    EXPECT_EQ(saved.is_null(), !race.victory);
    if (race.victory) {
        EXPECT_EQ(saved["frame"], open["frame"]);
    }
    nlohmann::json next;
    for (const auto& e : Events(trace, "level"))
        if (TimeOf(e) > TimeOf(open)) next = e;
    ASSERT_FALSE(next.is_null()) << "the panel's button starts a level";
    EXPECT_EQ(next["level"], race.victory ? level + 1 : level);
    if (!race.victory) {
        EXPECT_EQ(next["template"], "levels/running");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solutions, RunningRace,
    ::testing::Values(Race{"doing nothing the rival wins", "running.lose.script", "Rival",
                           "MainRunner", false, nullptr, 0},
                      Race{"speeding the main runner wins", "running.win.script", "MainRunner",
                           "Rival", true, "MainRunner", 2.2},
                      Race{"slowing the rival wins", "running.win2.script", "MainRunner", "Rival",
                           true, "Rival", 0.4}),
    CaseName());
