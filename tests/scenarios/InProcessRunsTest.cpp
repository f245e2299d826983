// Runs one after the other in one process share nothing: each plays exactly as a process of its
// own would (what a level bot or a test suite that plays many runs relies on).
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "support/InProcessRun.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

TEST(InProcessRuns, EachRunInOneProcessPlaysAsAProcessOfItsOwn) {
    TempDir dir;
    auto inProcess = [&](const std::string& script, const std::string& name) {
        Options o = InProcessRun(dir, name, 16);
        o.script = WholeRun::Solution(script);
        EXPECT_EQ(RunHeadless(o), 0);
        return NormalisedTrace(ReadTrace(*o.trace), *o.dataDir);
    };
    auto process = [&](const std::string& script, const std::string& name) {
        WholeRun::Result run =
            WholeRun{.script = WholeRun::Solution(script), .seconds = 16, .seed = 11}.Play(dir,
                                                                                           name);
        EXPECT_EQ(run.status, 0) << run.output;
        return NormalisedTrace(run.trace, run.dataDir);
    };
    // A win (which saves level 2 and moves the record on), a loss, and the win again.
    const std::string win = inProcess("oldman.win.script", "win1");
    const std::string loss = inProcess("oldman.lose.script", "loss");
    const std::string winAgain = inProcess("oldman.win.script", "win2");
    EXPECT_EQ(win, process("oldman.win.script", "win3"));
    EXPECT_EQ(loss, process("oldman.lose.script", "loss2"));
    EXPECT_EQ(winAgain, win);
}
