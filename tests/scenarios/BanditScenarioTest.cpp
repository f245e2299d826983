// The bandit level played through the program with its solution scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
constexpr double kFrame = 1.0 / 60;

class BanditScenario : public ::testing::Test {
protected:
    TempDir dir;
    const int level = LevelNumberOf("bandit");

    TraceLines Play(const std::string& script, double seconds, const std::string& run = "run") {
        std::string trace = dir.File(run + ".jsonl");
        std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + SPEEDGAME_BINARY +
                              " --headless --seed 11 --level " + std::to_string(level) +
                              " --data-dir " + dir.File(run) + " --content " +
                              SPEEDGAME_CONTENT_DIR + " --script " + script + " --trace " + trace +
                              " --seconds " + std::to_string(seconds) + " > " +
                              dir.File(run + ".txt") + " 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        return ReadTrace(trace);
    }
    static std::string Solution(const std::string& name) {
        return std::string(SPEEDGAME_CONTENT_DIR) + "/solutions/" + name;
    }
    static double T(const nlohmann::json& event) { return event["t"].get<double>(); }
    static nlohmann::json Act(const TraceLines& trace, const std::string& agent,
                              const std::string& what) {
        return Find(trace, "act", {{"agent", agent}, {"what", what}});
    }
    // The phases entered, in order.
    static std::vector<std::string> Phases(const TraceLines& trace) {
        std::vector<std::string> out;
        for (const auto& p : Events(trace, "phase")) out.push_back(p["to"]);
        return out;
    }
    void ExpectPanel(const TraceLines& trace, bool victory) {
        auto end = Find(trace, "endgame");
        ASSERT_FALSE(end.is_null());
        EXPECT_EQ(end["victory"], victory);
        EXPECT_EQ(end["delay"], 2.0);
        EXPECT_EQ(Events(trace, "endgame").size(), 1u) << "the level ends once";
        auto open = Find(trace, "popup",
                         {{"name", victory ? "PopupVictory" : "PopupLoss"}, {"op", "open"}});
        ASSERT_FALSE(open.is_null());
        EXPECT_NEAR(T(open) - T(end), 2.0, kFrame + 1e-6);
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
    TraceLines trace = Play(Solution("bandit.lose1.script"), 9);
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    auto shot = Act(trace, "Gunman", "shoot");
    auto hit = Act(trace, "Girl", "hit");
    ASSERT_FALSE(shot.is_null() || hit.is_null());
    EXPECT_LT(T(hit) - T(shot), 2.3) << "the bullet is there before her dodge";
    EXPECT_TRUE(Act(trace, "Girl", "dodge").is_null());
    EXPECT_EQ(Find(trace, "phase", {{"to", "SpeedManipulation"}})["frame"], shot["frame"]);
    EXPECT_FALSE(Find(trace, "sound", {{"name", "FemaleDead"}, {"op", "play"}}).is_null());
    EXPECT_TRUE(Act(trace, "BanditLevel", "chase").is_null());
    ExpectPanel(trace, false);
}

TEST_F(BanditScenario, FirstStageWonThenAChaserArrivesWhileTheCarIsLeftAlone) {
    TraceLines trace = Play(Solution("bandit.lose2.script"), 23);
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    auto dodge = Act(trace, "Girl", "dodge");
    auto knife = Act(trace, "KnifeBandit", "hit");
    ASSERT_FALSE(dodge.is_null() || knife.is_null());
    EXPECT_LT(T(dodge), T(knife));
    EXPECT_TRUE(Act(trace, "Girl", "hit").is_null());
    auto arrived = Find(trace, "act", {{"what", "arrived"}});
    ASSERT_FALSE(arrived.is_null());
    EXPECT_EQ(Find(trace, "endgame")["frame"], arrived["frame"]);
    ExpectPanel(trace, false);
}

TEST_F(BanditScenario, BothStagesWonSaveTheNextLevelAndContinueStartsIt) {
    TraceLines trace = Play(Solution("bandit.win.script"), 22);
    EXPECT_EQ(Phases(trace), (std::vector<std::string>{"Simulation", "SpeedManipulation",
                                                       "Simulation", "SpeedManipulation",
                                                       "Simulation", "EndGame", "TapToStart"}));
    int hits = 0;
    for (const auto& e : Events(trace, "act"))
        if (e["agent"].get<std::string>().rfind("Chaser", 0) == 0) {
            EXPECT_EQ(e["what"], "hit") << e.dump();
            ++hits;
        }
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(Find(trace, "speed", {{"agent", "Vehicle"}, {"speed", 2.5}}).is_null());
    ExpectPanel(trace, true);
    // The victory turn comes first: the panel is due two seconds after it, not after the hit.
    auto lastHit = Events(trace, "act").back();
    EXPECT_GT(T(Find(trace, "endgame")), T(lastHit));
    EXPECT_FALSE(Find(trace, "level", {{"level", level + 1}}).is_null())
        << "Continue starts the next level";
}

TEST_F(BanditScenario, TheSecondStageWaitsForTheTapToContinue) {
    // The first stage won, then no tap for a while: nothing of the chase starts.
    std::string script = dir.File("late.script");
    std::ofstream(script) << "0.5 tap\n3.4 down @SpeedUpButton\n4.9 up\n15.0 tap\n";
    TraceLines trace = Play(script, 17);
    auto knife = Act(trace, "KnifeBandit", "hit");
    auto chase = Act(trace, "BanditLevel", "chase");
    ASSERT_FALSE(knife.is_null() || chase.is_null());
    EXPECT_NEAR(T(chase), 15.5, kFrame + 1e-6) << "half a second after the tap, not before";
    auto second = Events(trace, "phase");
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[3]["to"], "SpeedManipulation");
    EXPECT_GT(T(second[3]), 15.5) << "the view is free only once the player has moved";
    EXPECT_TRUE(Find(trace, "speed", {{"agent", "Vehicle"}, {"speed", 2.5}}).is_null());
    for (const auto& e : Events(trace, "act"))
        if (e["agent"].get<std::string>().rfind("Chaser", 0) == 0) {
            EXPECT_GT(T(e), 15.5);
        }
}

TEST_F(BanditScenario, TheSolutionsGiveTheSameTraceTwice) {
    for (const char* name : {"bandit.lose1.script", "bandit.lose2.script", "bandit.win.script"}) {
        TraceLines a = Play(Solution(name), 21, "a");
        TraceLines b = Play(Solution(name), 21, "b");
        ASSERT_EQ(a.size(), b.size()) << name;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i]["ev"] == "start" || a[i]["ev"] == "save" || a[i]["ev"] == "log") continue;
            EXPECT_EQ(a[i], b[i]) << name << " line " << i;
        }
    }
}
