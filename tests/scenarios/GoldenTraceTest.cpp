// Every committed solution script replays exactly: two runs give the same trace, and it is the
// committed golden trace under tests/golden/. When a change is meant to alter a trace, renew them:
//   SPEEDGAME_RENEW_GOLDEN=1 build/speedgame_tests --gtest_filter='Solutions/GoldenTrace.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

namespace {
namespace fs = std::filesystem;

std::vector<std::string> SolutionScripts() {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/solutions"))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Long enough for the script's last command and what follows it (a level started anew).
double SecondsFor(const std::string& script) { return WholeRun::LastCommandTime(script) + 5; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class GoldenTrace : public ::testing::TestWithParam<std::string> {};
}  // namespace

TEST_P(GoldenTrace, TwoRunsGiveTheCommittedTrace) {
    const std::string script = WholeRun::Solution(GetParam() + ".script");
    // A script plays the level its name begins with: "running.win" plays levels/running.
    const int level = LevelNumberOf(GetParam().substr(0, GetParam().find('.')));
    ASSERT_GT(level, 0) << GetParam() << " names no level of the main scene";
    const WholeRun run{.script = script,
                       .seconds = SecondsFor(script),
                       .seed = 11,
                       .options = "--level " + std::to_string(level)};
    TempDir dir;
    WholeRun::Result first = run.Play(dir, "first"), second = run.Play(dir, "second");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::string trace = NormalisedTrace(first.trace, first.dataDir);
    ASSERT_EQ(trace, NormalisedTrace(second.trace, second.dataDir))
        << "the same script and seed must replay exactly";

    const std::string golden = std::string(SPEEDGAME_TEST_DIR) + "/golden/" + GetParam() + ".jsonl";
    if (std::getenv("SPEEDGAME_RENEW_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << trace;
        return;
    }
    ASSERT_TRUE(fs::exists(golden))
        << golden << " is missing; renew the golden traces (see the top "
        << "of this file)";
    EXPECT_EQ(trace, ReadFile(golden))
        << "the trace of " << GetParam() << " changed; if that is "
        << "meant, renew the golden traces (see the top of this file)";
}

INSTANTIATE_TEST_SUITE_P(Solutions, GoldenTrace, ::testing::ValuesIn(SolutionScripts()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                             std::string name = script.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
