// The bandit level played through the program with its solution scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "support/LevelScenario.h"

namespace {
// Plays whole runs of the bandit level and judges them only from the trace lines the program
// writes. Play, inherited with dir and level, runs a script and returns the trace; Act and Phases
// pick out agent events and phase changes, and the tests compare their times and frames.
// ExpectPanel holds the checks on how a level ends, shared by the win and the two losses. A lookup
// that matches nothing gives a JSON null, so a test checks for null before it reads a time or
// field.
class BanditScenario : public LevelScenario {
protected:
    BanditScenario() : LevelScenario("bandit") {}

    static nlohmann::json Act(const TraceLines& trace, const std::string& agent,
                              const std::string& what) {
        return Find(trace, "act", {{"agent", agent}, {"what", what}});
    }
    // The phases entered, in order.
    static std::vector<std::string> Phases(const TraceLines& trace) {
        // Only the phase entered is kept, so the TapToStart the run begins in is not listed; a
        // TapToStart at the end of a list means play came back there after EndGame.
        std::vector<std::string> out;
        for (const auto& p : Events(trace, "phase")) out.push_back(p["to"]);
        return out;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so callers use it for
    // checks that nothing later depends on.
    void ExpectPanel(const TraceLines& trace, bool victory) {
        auto end = Find(trace, "endgame");
        ASSERT_FALSE(end.is_null());
        EXPECT_EQ(end["victory"], victory);
        EXPECT_EQ(end["delay"], 2.0);
        EXPECT_EQ(Events(trace, "endgame").size(), 1u) << "the level ends once";
        auto open = Find(trace, "popup",
                         {{"name", victory ? "PopupVictory" : "PopupLoss"}, {"op", "open"}});
        ASSERT_FALSE(open.is_null());
        // The panel can only open on a frame, so it may miss the two seconds by up to one frame;
        // 1e-6 absorbs rounding in the subtraction.
        EXPECT_NEAR(TimeOf(open) - TimeOf(end), 2.0, kFrame + 1e-6);
        // Only a save of the following level counts here. A save that repeats the current level
        // would not break the loss case.
        auto saved = Find(trace, "save", {{"level", level + 1}});
        if (victory) {
            ASSERT_FALSE(saved.is_null()) << "the next level is saved with the panel";
            EXPECT_EQ(saved["frame"], open["frame"]);
        } else {
            EXPECT_TRUE(saved.is_null()) << "a loss saves no new level";
        }
    }
};
}  // namespace

TEST_F(BanditScenario, DoingNothingLetsTheBulletReachTheGirl) {
    TraceLines trace = Play(WholeRun::Solution("bandit.lose1.script"), 9);
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    auto shot = Act(trace, "Gunman", "shoot");
    auto hit = Act(trace, "Girl", "hit");
    ASSERT_FALSE(shot.is_null() || hit.is_null());
    EXPECT_LT(TimeOf(hit) - TimeOf(shot), 2.3) << "the bullet is there before her dodge";
    EXPECT_TRUE(Act(trace, "Girl", "dodge").is_null());
    // The player gets control in the very frame the gun is fired, so no part of the bullet's
    // flight is lost to aiming.
    EXPECT_EQ(Find(trace, "phase", {{"to", "SpeedManipulation"}})["frame"], shot["frame"]);
    EXPECT_FALSE(Find(trace, "sound", {{"name", "FemaleDead"}, {"op", "play"}}).is_null());
    // A loss in the first stage must not let the chase begin.
    EXPECT_TRUE(Act(trace, "BanditLevel", "chase").is_null());
    ExpectPanel(trace, false);
}

TEST_F(BanditScenario, FirstStageWonThenAChaserArrivesWhileTheCarIsLeftAlone) {
    TraceLines trace = Play(WholeRun::Solution("bandit.lose2.script"), 23);
    // SpeedManipulation is entered twice, once for each stage; the Simulation between them is the
    // passage from the first to the second.
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    auto dodge = Act(trace, "Girl", "dodge");
    auto knife = Act(trace, "KnifeBandit", "hit");
    ASSERT_FALSE(dodge.is_null() || knife.is_null());
    EXPECT_LT(TimeOf(dodge), TimeOf(knife));
    EXPECT_TRUE(Act(trace, "Girl", "hit").is_null());
    // No agent is named, so the arrival of whichever chaser gets there satisfies this.
    auto arrived = Find(trace, "act", {{"what", "arrived"}});
    ASSERT_FALSE(arrived.is_null());
    // The arrival itself decides the level, without a frame in between.
    EXPECT_EQ(Find(trace, "endgame")["frame"], arrived["frame"]);
    ExpectPanel(trace, false);
}

TEST_F(BanditScenario, BothStagesWonSaveTheNextLevelAndContinueStartsIt) {
    TraceLines trace = Play(WholeRun::Solution("bandit.win.script"), 22);
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    int hits = 0;
    // rfind with position 0 matches only at the start of the name, so this takes in every agent
    // whose name begins with Chaser. Such an agent may do nothing but be hit: an "arrived" event
    // would fail here even if three hits were also counted.
    for (const auto& e : Events(trace, "act"))
        if (e["agent"].get<std::string>().rfind("Chaser", 0) == 0) {
            EXPECT_EQ(e["what"], "hit") << e.dump();
            ++hits;
        }
    EXPECT_EQ(hits, 3);
    // 2.5 is the speed the car gets while sped up, which shows that the win came from the player's
    // change.
    EXPECT_FALSE(Find(trace, "speed", {{"agent", "Vehicle"}, {"speed", 2.5}}).is_null());
    ExpectPanel(trace, true);
    // The victory turn comes first: the panel is due two seconds after it, not after the hit.
    auto lastHit = Events(trace, "act").back();
    EXPECT_GT(TimeOf(Find(trace, "endgame")), TimeOf(lastHit));
    EXPECT_FALSE(Find(trace, "level", {{"level", level + 1}}).is_null())
        << "Continue starts the next level";
}

TEST_F(BanditScenario, TheSecondStageWaitsForTheTapToContinue) {
    // The first stage won, then no tap for a while: nothing of the chase starts.
    std::string script = dir.File("late.script");
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Play reads it. The button is held from 3.4 to 4.9 s, which wins the first stage;
    // the next input is the tap at 15.0.
    std::ofstream(script) << "0.5 tap\n3.4 down @SpeedUpButton\n4.9 up\n15.0 tap\n";
    TraceLines trace = Play(script, 17);
    auto knife = Act(trace, "KnifeBandit", "hit");
    auto chase = Act(trace, "BanditLevel", "chase");
    ASSERT_FALSE(knife.is_null() || chase.is_null());
    EXPECT_NEAR(TimeOf(chase), 15.5, kFrame + 1e-6) << "half a second after the tap, not before";
    auto second = Events(trace, "phase");
    ASSERT_GE(second.size(), 4u);
    // Counting from zero, entries 0 to 2 are Simulation, SpeedManipulation, Simulation, so entry 3
    // is the second stage's aiming.
    EXPECT_EQ(second[3]["to"], "SpeedManipulation");
    EXPECT_GT(TimeOf(second[3]), 15.5) << "the view is free only once the player has moved";
    // The only hold ended in the first stage, so the car must never have been sped up.
    EXPECT_TRUE(Find(trace, "speed", {{"agent", "Vehicle"}, {"speed", 2.5}}).is_null());
    for (const auto& e : Events(trace, "act"))
        if (e["agent"].get<std::string>().rfind("Chaser", 0) == 0) {
            EXPECT_GT(TimeOf(e), 15.5);
        }
}

TEST_F(BanditScenario, TheSolutionsGiveTheSameTraceTwice) {
    for (const char* name : {"bandit.lose1.script", "bandit.lose2.script", "bandit.win.script"}) {
        TraceLines a = Play(WholeRun::Solution(name), 21, "a");
        TraceLines b = Play(WholeRun::Solution(name), 21, "b");
        // Equal lengths must be certain before the loop indexes both traces with the same i.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The start line and some log messages contain the run's data directory, so they may
            // differ between runs that play alike. Skipped lines still count towards the length
            // compared above.
            if (a[i]["ev"] == "start" || a[i]["ev"] == "save" || a[i]["ev"] == "log") continue;
            EXPECT_EQ(a[i], b[i]) << name << " line " << i;
        }
    }
}
