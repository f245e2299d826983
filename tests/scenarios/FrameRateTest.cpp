// Every committed solution script reaches the outcome its name gives (`.win` a victory, any other
// a loss) at each frame step a phone may run at: 60, 30, 25 and 20 frames a second. Played in
// this process, one run a case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
namespace fs = std::filesystem;

struct StepCase {
    std::string script;  // its name under content/solutions, without ".script"
    double dt;
    std::string name;
};

std::vector<StepCase> Cases() {
    const std::pair<double, const char*> steps[] = {
        {1.0 / 60, "60fps"}, {1.0 / 30, "30fps"}, {0.04, "25fps"}, {0.05, "20fps"}};
    std::vector<std::string> scripts;
    for (const auto& entry :
         fs::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/solutions"))
        if (entry.path().extension() == ".script") scripts.push_back(entry.path().stem().string());
    std::sort(scripts.begin(), scripts.end());
    std::vector<StepCase> cases;
    for (const std::string& script : scripts)
        for (const auto& [dt, fps] : steps) {
            std::string name = script + "_at_" + fps;
            std::replace(name.begin(), name.end(), '.', '_');
            cases.push_back({script, dt, name});
        }
    return cases;
}

// Up to the script's last command (a panel's button, after the end), and at least 10 s, which
// every level takes to decide when nothing is done after the tap.
double SecondsFor(const std::string& script) {
    return std::max(WholeRun::LastCommandTime(script), 10.0);
}

class SolutionAtEveryFrameStep : public ::testing::TestWithParam<StepCase> {};
}  // namespace

TEST_P(SolutionAtEveryFrameStep, ReachesTheOutcomeItsNameGives) {
    const StepCase& c = GetParam();
    const std::string level = c.script.substr(0, c.script.find('.'));
    const bool win = c.script.find(".win") != std::string::npos;
    TempDir dir;
    Options o;
    o.headless = true;
    o.level = LevelNumberOf(level);
    o.dataDir = dir.File("data");
    o.script = WholeRun::Solution(c.script + ".script");
    o.trace = dir.File("trace.jsonl");
    o.dt = c.dt;
    o.seconds = SecondsFor(*o.script);
    o.seed = 11;
    ASSERT_EQ(RunHeadless(o), 0);
    const nlohmann::json end = Find(ReadTrace(*o.trace), "endgame");
    ASSERT_FALSE(end.is_null()) << "the level did not end";
    EXPECT_EQ(end["victory"], win);
}

INSTANTIATE_TEST_SUITE_P(Solutions, SolutionAtEveryFrameStep, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StepCase>& c) { return c.param.name; });
