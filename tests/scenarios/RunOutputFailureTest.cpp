// Whole runs whose outputs or inputs are not what they should be: a trace that cannot be
// written ends the run after its save with status 2; a directory is no script, and no content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/HeadlessRunner.h"
#include "platform/input/InputScript.h"
#include "support/CaseName.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

namespace {
struct LostTrace {
    const char* what;
    bool headless;
    // The command around the game: {} stands for it; its own exit status is the result.
    const char* shell;
    const char* message;
};

class TraceThatCannotBeWritten : public ::testing::TestWithParam<LostTrace> {};
}  // namespace

TEST_P(TraceThatCannotBeWritten, EndsTheRunAfterItsSaveWithStatusTwo) {
    const LostTrace& c = GetParam();
    TempDir dir;
    std::string game = std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                       SPEEDGAME_BINARY + (c.headless ? " --headless" : " --size 90x160") +
                       " --seconds 3 --dt 0.02 --data-dir " + dir.File("data") + " --content " +
                       SPEEDGAME_CONTENT_DIR;
    std::string command = c.shell;
    command.replace(command.find("{}"), 2, game);
    WholeRun::Result run = WholeRun::Shell("bash -c '" + command + "' 2>&1");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // Its first line already failed: a windowed run plays no frame to a stream nobody reads...
    if (!c.headless) {
        EXPECT_NE(run.output.find(" 0 frames in "), std::string::npos) << run.output;
    }
    // ... and the record is saved all the same (there was none: this is the run's save).
    auto record = ReadSaveFile(dir.File("data/player.kvel"));
    ASSERT_TRUE(record) << run.output;
    EXPECT_EQ(record->level, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceThatCannotBeWritten,
    ::testing::Values(LostTrace{"full device", true, "{} --trace /dev/full",
                                "cannot write the trace /dev/full: No space left on device"},
                      LostTrace{"full device windowed", false, "{} --trace /dev/full",
                                "cannot write the trace /dev/full: No space left on device"},
                      // The reader is gone before the game writes its first line.
                      LostTrace{"closed pipe", true,
                                "{ sleep 0.3; exec {} --trace -; } | true; exit ${PIPESTATUS[0]}",
                                "cannot write the trace to standard output: Broken pipe"}),
    CaseName());

TEST(RunInputs, ADirectoryGivenAsTheScriptIsRefused) {
    TempDir dir;
    WholeRun whole;
    whole.options = "--script " + dir.Path().string();
    WholeRun::Result run = whole.Play(dir);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("the script " + dir.Path().string() + " is a directory"),
              std::string::npos)
        << run.output;
}

// A script file longer than a script may be is refused by its size, unread, and the run ends
// before it starts.
TEST(RunInputs, AScriptFileBeyondTheLimitIsRefused) {
    TempDir dir;
    std::ofstream(dir.File("long.script")) << "0.5 tap\n"
                                           << std::string(platform::InputScript::kMaxBytes, '#');
    Options o;
    o.headless = true;
    o.dataDir = dir.File("data");
    o.script = dir.File("long.script");
    o.trace = dir.File("trace.jsonl");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(o), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  dir.File("long.script") + ": is longer than the 4 MiB a script may hold"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/player.kvel"))) << "the run started";
}

TEST(RunInputs, TheContentCheckRefusesADirectoryWithoutContentFiles) {
    TempDir dir;
    WholeRun::Result run =
        WholeRun::Shell(std::string(SPEEDGAME_BINARY) + " --check-content --content " +
                        dir.Path().string() + " 2>&1");
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("no content files"), std::string::npos) << run.output;
}
