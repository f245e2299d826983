// Every level of the main scene ends once: each committed solution script of each level is played
// in process, its panel's button left alone, on past the end while the ended level keeps running;
// the outcome is decided, finished and shown exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/LevelSetup.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "support/WholeRun.h"

namespace {
struct Solution {
    std::string level;   // the template's name: "oldman"
    std::string script;  // a file of content/solutions: "oldman.win.script"
    friend void PrintTo(const Solution& s, std::ostream* out) { *out << s.script; }
};

std::vector<Solution> EverySolutionOfEveryLevel() {
    std::vector<std::string> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/solutions"))
        if (entry.path().extension() == ".script") files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    std::vector<Solution> solutions;
    for (const std::string& level : LevelNames())
        for (const std::string& file : files)
            if (file.rfind(level + ".", 0) == 0) solutions.push_back({level, file});
    return solutions;
}

// The script without its commands on the end panel's buttons, so the ended level stays.
platform::InputScript WithoutPanelButtons(const std::string& file) {
    std::ifstream in(WholeRun::Solution(file));
    std::ostringstream kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("@ContinueButton") == std::string::npos &&
            line.find("@RetryButton") == std::string::npos)
            kept << line << "\n";
    std::istringstream text(kept.str());
    return platform::InputScript::Parse(text, file);
}

class EveryLevelEndsOnce : public LevelFixture, public ::testing::WithParamInterface<Solution> {
protected:
    EveryLevelEndsOnce() : LevelFixture(LevelNumberOf(GetParam().level)) {}
};
}  // namespace

TEST_P(EveryLevelEndsOnce, ItsSolutionPlayedPastTheEndEndsItOnce) {
    const Solution& solution = GetParam();
    const bool win = solution.script.rfind(solution.level + ".win", 0) == 0;
    platform::InputScript script = WithoutPanelButtons(solution.script);
    game.SetInputFeed([&] { ApplyScript(script); });
    Until(GamePhase::EndGame, 60 * 60);
    // The ended level goes on behind its panel: its agents, guns and routines still run.
    Seconds(6);

    const TraceLines played = Traced();
    const TraceLines ends = Events(played, "endgame");
    ASSERT_EQ(ends.size(), 1u) << "the level asked for its end more than once";
    EXPECT_EQ(ends[0]["victory"], win);
    EXPECT_EQ(Count(played, "phase", {{"to", "EndGame"}}), 1);
    EXPECT_EQ(
        Count(played, "popup", {{"name", win ? "PopupVictory" : "PopupLoss"}, {"op", "open"}}), 1);
    EXPECT_EQ(Count(played, "popup", {{"name", win ? "PopupLoss" : "PopupVictory"}}), 0);
    EXPECT_EQ(Count(played, "save", {{"level", LevelNumberOf(solution.level) + 1}}), win ? 1 : 0);
    // Nothing hands the aim back once the end is decided.
    for (const auto& phase : Events(played, "phase"))
        EXPECT_TRUE(TimeOf(phase) <= TimeOf(ends[0]) || phase["to"] != "SpeedManipulation");
    EXPECT_EQ(Count(played, "level"), 0)
        << "another level started (the trace begins after the first)";

    const LevelSetup* level = LevelManager::Instance()->GetLevelSetup();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->LevelEnded());
    EXPECT_EQ(level->Victory(), win);
}

INSTANTIATE_TEST_SUITE_P(Solutions, EveryLevelEndsOnce,
                         ::testing::ValuesIn(EverySolutionOfEveryLevel()),
                         [](const ::testing::TestParamInfo<Solution>& solution) {
                             std::string name = solution.param.script;
                             name = name.substr(0, name.rfind(".script"));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
