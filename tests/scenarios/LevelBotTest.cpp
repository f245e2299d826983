// The level bot: its plays judge scripts as the program does, and its windows agree with
// separate headless runs of the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BotPlay.h"
#include "app/Game.h"
#include "app/Solver.h"
#include "flow/LevelManager.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

class LevelBot : public ::testing::Test {
protected:
    TempDir dir;

    BotPlay::Setup Setup(int level) const {
        BotPlay::Setup setup;
        setup.contentDir = SPEEDGAME_CONTENT_DIR;
        setup.dataRoot = dir.File("plays");
        setup.level = level;
        setup.seconds = 20;
        return setup;
    }
    static Solver::Limits Coarse() {
        Solver::Limits limits;
        limits.step = 0.25;
        limits.holds = {0.5, 1.5, 3, kInf};
        limits.twoPressPlays = 0;
        return limits;
    }
    static platform::InputScript Parse(const std::string& text) {
        std::istringstream in(text);
        return platform::InputScript::Parse(in, "test");
    }
    // The outcome of a separate headless run of the program with this script.
    BotPlay::Outcome RunProgram(int level, const std::string& script) {
        const std::string scriptFile = dir.File("run.script"), trace = dir.File("run.jsonl");
        std::ofstream(scriptFile) << script;
        std::filesystem::remove_all(dir.File("data"));
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + SPEEDGAME_BINARY +
                                    " --headless --seed 1 --seconds 20 --level " +
                                    std::to_string(level) + " --data-dir " + dir.File("data") +
                                    " --content " + SPEEDGAME_CONTENT_DIR + " --script " +
                                    scriptFile + " --trace " + trace + " > /dev/null 2>&1";
        EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
        auto end = Find(ReadTrace(trace), "endgame");
        if (end.is_null()) return BotPlay::Outcome::Undecided;
        return end["victory"] == true ? BotPlay::Outcome::Win : BotPlay::Outcome::Loss;
    }
    // The presses of a speed button in a script: button, press time and hold (infinite when
    // it is never let go).
    struct ScriptPress {
        BotPlay::Button button;
        double at, hold;
    };
    static std::vector<ScriptPress> ButtonPresses(const std::string& text) {
        std::vector<ScriptPress> presses;
        bool open = false;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            double t = 0;
            std::string verb, what;
            if (!(words >> t >> verb)) continue;
            words >> what;
            if (verb == "down" && (what == "@SlowDownButton" || what == "@SpeedUpButton")) {
                presses.push_back(
                    {what == "@SlowDownButton" ? BotPlay::Button::Slow : BotPlay::Button::Fast, t,
                     kInf});
                open = true;
            } else if (verb == "up" && open) {
                presses.back().hold = t - presses.back().at;
                open = false;
            } else if (verb == "down" || verb == "tap") {
                open = false;
            }
        }
        return presses;
    }
    static std::string Solution(const std::string& name) {
        std::ifstream in(std::string(SPEEDGAME_CONTENT_DIR) + "/solutions/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
}  // namespace

TEST_F(LevelBot, JudgesTheCommittedOldManScriptsAsTheirNamesSay) {
    EXPECT_EQ(BotPlay::Play(Setup(1), Parse(Solution("oldman.win.script"))).outcome,
              BotPlay::Outcome::Win);
    EXPECT_EQ(BotPlay::Play(Setup(1), Parse(Solution("oldman.lose.script"))).outcome,
              BotPlay::Outcome::Loss);
}

TEST_F(LevelBot, StopsAPlayAtItsOutcomeAndLeavesNoDataBehind) {
    BotPlay::Result r = BotPlay::Play(Setup(1), BotPlay::Plan{});
    EXPECT_EQ(r.outcome, BotPlay::Outcome::Loss);
    EXPECT_NEAR(static_cast<double>(r.frames) / 60, r.endTime + 1.0 / 60, 1e-9);
    ASSERT_EQ(r.stageStarts.size(), 1u);
    EXPECT_EQ(r.agents, std::vector<std::string>{"OldMan"});
    EXPECT_EQ(r.script, "0.500 tap\n");
    EXPECT_TRUE(!std::filesystem::exists(dir.File("plays")) ||
                std::filesystem::is_empty(dir.File("plays")));
}

TEST_F(LevelBot, APressTheAgentCannotBeAimedForInTimeIsNotPlayable) {
    // Due before the stage has begun: no press can be made then.
    BotPlay::Result r = BotPlay::Play(Setup(1), {{{0, BotPlay::Button::Fast, -1, kInf}}});
    EXPECT_FALSE(r.feasible);
    EXPECT_NE(r.why.find("OldMan"), std::string::npos) << r.why;
}

TEST_F(LevelBot, APlayForkedFromATrunkAtTheStageStartPlaysAsAWholePlay) {
    BotPlay::Setup setup = Setup(1);
    const BotPlay::Plan plans[] = {{{{0, BotPlay::Button::Fast, 0.2, kInf}}},
                                   {{{0, BotPlay::Button::Slow, 0.5, 3}}},
                                   {{{0, BotPlay::Button::Fast, 0.1, 0.5}}}};
    std::vector<BotPlay::Result> branches;
    {
        BotPlay::Trunk trunk(setup, {}, 0);
        ASSERT_TRUE(trunk.Reached());
        for (const BotPlay::Plan& plan : plans) {
            BotPlay::Result branch = trunk.Branch(plan);
            EXPECT_NE(branch.outcome, BotPlay::Outcome::Undecided);
            // The whole play, for comparison, once the trunk is gone.
            branches.push_back(branch);
        }
    }
    for (std::size_t i = 0; i < std::size(plans); ++i) {
        BotPlay::Result whole = BotPlay::Play(setup, plans[i]);
        EXPECT_EQ(branches[i].outcome, whole.outcome);
        EXPECT_EQ(branches[i].endTime, whole.endTime);
        EXPECT_EQ(branches[i].script, whole.script);
        EXPECT_EQ(branches[i].stageStarts, whole.stageStarts);
        EXPECT_EQ(branches[i].heldToEnd, whole.heldToEnd);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("plays")));
}

TEST_F(LevelBot, ItsScriptsReplayWithTheSameOutcomeInTheProgram) {
    for (auto [button, hold] :
         {std::pair{BotPlay::Button::Fast, kInf}, std::pair{BotPlay::Button::Fast, 0.5},
          std::pair{BotPlay::Button::Slow, 3.0}}) {
        BotPlay::Result r = BotPlay::Play(Setup(1), {{{0, button, 0.4, hold}}});
        ASSERT_TRUE(r.feasible) << r.why;
        EXPECT_NE(r.outcome, BotPlay::Outcome::Undecided);
        EXPECT_EQ(RunProgram(1, r.script), r.outcome) << r.script;
        EXPECT_EQ(BotPlay::Play(Setup(1), Parse(r.script)).outcome, r.outcome) << r.script;
    }
}

TEST_F(LevelBot, TheOldManWindowsAgreeWithSeparateRunsOfTheProgram) {
    BotPlay::Setup setup = Setup(1);
    Solver::Report report = Solver::Solve(setup, Coarse());
    EXPECT_TRUE(report.Winnable());
    EXPECT_TRUE(report.Losable());
    ASSERT_EQ(report.stages.size(), 1u);
    const Solver::Stage& stage = report.stages[0];
    // The aiming the bot did before its press (a touch on the old man), then presses by hand.
    ASSERT_FALSE(stage.grids.empty());
    BotPlay::Result aimed = BotPlay::Play(
        setup, {{{0, BotPlay::Button::Fast, stage.grids[0].aimedAt - stage.start, kInf}}});
    ASSERT_TRUE(aimed.feasible) << aimed.why;
    const std::string touch = aimed.script.substr(0, aimed.script.find(" down @"));
    const std::string prefix = touch.substr(0, touch.rfind('\n') + 1);
    for (const Solver::Grid& grid : stage.grids) {
        const char* button =
            grid.button == BotPlay::Button::Slow ? "SlowDownButton" : "SpeedUpButton";
        for (double at : {grid.times.front(), grid.times.front() + 0.75, grid.times.front() + 1.5,
                          grid.times.back()}) {
            for (double hold : {1.5, kInf}) {
                std::ostringstream script;
                script.setf(std::ios::fixed);
                script.precision(3);
                script << prefix << at << " down @" << button << "\n";
                if (std::isfinite(hold)) script << at + hold << " up\n";
                EXPECT_EQ(RunProgram(1, script.str()), Solver::OutcomeAt(grid, at, hold))
                    << BotPlay::ButtonName(grid.button) << " at " << at << " held " << hold << "\n"
                    << script.str();
            }
        }
    }
}

// Each level has a case of its own (a level's search takes seconds) up to kMostLevels, which
// must reach every lap of every template that plays values of its own (a test checks): from
// its template's last lap on, a level plays what the level a lap before it played.
constexpr int kMostLevels = 15;

namespace {
// A level's lap and the lap whose values it plays, as the main scene's level manager says.
struct LevelLaps {
    std::string levelTemplate;
    int lap = 1, played = 1;
};
LevelLaps LapsOf(const BotPlay::Setup& setup, int level) {
    Game game({.contentDir = setup.contentDir, .dataDir = setup.dataRoot + "/laps", .seed = 1});
    const LevelManager& levels = *LevelManager::Instance();
    const auto templates = levels.TemplateNames();
    return {templates[static_cast<std::size_t>(level - 1) % templates.size()], levels.Lap(level),
            levels.PlayedLap(level)};
}
}  // namespace

class LevelBotOnEveryLevel : public LevelBot, public ::testing::WithParamInterface<int> {};

TEST_F(LevelBot, TheFairnessTestReachesEveryLapOfEveryTemplate) {
    const auto templates = BotPlay::LevelTemplates(Setup(1));
    ASSERT_FALSE(templates.empty());
    for (int level = kMostLevels + 1; level <= kMostLevels + static_cast<int>(templates.size());
         ++level) {
        const LevelLaps laps = LapsOf(Setup(level), level);
        EXPECT_LT(laps.played, laps.lap)
            << "level " << level << " (" << laps.levelTemplate << ") plays lap " << laps.played
            << " of its own, beyond the fairness test's " << kMostLevels << " levels";
    }
}

// The bound of the search in CI: press times every half second (the ends of the widest window
// are still found to the frame), four holds, one press a stage. A level is fair when doing nothing
// loses, a wrong press can lose and some press wins over half a second of press times.
TEST_P(LevelBotOnEveryLevel, IsWinnableLosableAndFairAndItsSolutionsAgree) {
    BotPlay::Setup setup = Setup(GetParam());
    setup.seconds = 60;
    setup.content = std::make_shared<platform::AssetStore>(setup.contentDir);
    const LevelLaps laps = LapsOf(setup, GetParam());
    if (laps.played < laps.lap)
        GTEST_SKIP() << laps.levelTemplate << " plays lap " << laps.played
                     << " again, searched a lap before";
    const std::string name = std::filesystem::path(laps.levelTemplate).filename().string();
    SCOPED_TRACE(laps.levelTemplate + ", lap " + std::to_string(laps.lap));
    Solver::Limits limits = Coarse();
    limits.step = 0.5;
    Solver::Report report = Solver::Solve(setup, limits);
    std::ostringstream printed;
    Solver::Print(report, setup, printed);
    EXPECT_TRUE(report.Winnable()) << printed.str();
    EXPECT_TRUE(report.nothingLoses) << printed.str();
    EXPECT_TRUE(report.pressCanLose) << printed.str();
    EXPECT_GE(report.widest, 0.5) << printed.str();
    EXPECT_EQ(report.undecided, 0) << printed.str();
    if (laps.lap > 1) return;

    // Each committed solution of the level plays as its name says, and the bot's own
    // press at its time and for its hold ends the same (the solutions play the first lap).
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/solutions")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind(name + ".", 0) != 0) continue;
        SCOPED_TRACE(file);
        // <level>.win.script, <level>.win2.script, <level>.lose.script, ...
        const bool win = file.compare(name.size() + 1, 3, "win") == 0;
        const BotPlay::Outcome expected = win ? BotPlay::Outcome::Win : BotPlay::Outcome::Loss;
        const std::string text = Solution(file);
        BotPlay::Result played = BotPlay::Play(setup, Parse(text));
        EXPECT_EQ(played.outcome, expected);
        const std::vector<ScriptPress> presses = ButtonPresses(text);
        if (presses.empty()) {
            EXPECT_EQ(report.nothing, expected);
            continue;
        }
        if (presses.size() != 1 || played.changed.size() != 1) continue;
        // The same press made by the bot (aiming its own way) ends the same.
        const auto agent = std::find(report.agents.begin(), report.agents.end(), played.changed[0]);
        ASSERT_NE(agent, report.agents.end());
        std::size_t stage = 0;
        while (stage + 1 < played.stageStarts.size() &&
               played.stageStarts[stage + 1] <= presses[0].at)
            ++stage;
        ASSERT_LT(stage, played.stageStarts.size());
        BotPlay::Plan plan(stage + 1);
        plan[stage] = {{static_cast<int>(agent - report.agents.begin()), presses[0].button,
                        presses[0].at - played.stageStarts[stage], presses[0].hold}};
        BotPlay::Result bot = BotPlay::Play(setup, plan);
        EXPECT_TRUE(bot.feasible) << bot.why;
        EXPECT_EQ(bot.outcome, expected) << bot.script;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotOnEveryLevel, ::testing::Range(1, kMostLevels + 1),
                         [](const auto& level) { return "level" + std::to_string(level.param); });
