// Whole runs of the real program: options, input scripts, the trace and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
// Two content roots joined by a colon, the fixtures in front of the game's own content. The tests
// that write a `broken` directory put it first in such a list and expect its main scene to be the
// one played, so the order matters.
const std::string kContent =
    std::string(SPEEDGAME_TEST_DIR) + "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;

using RunResult = WholeRun::Result;
RunResult Shell(const std::string& command) { return WholeRun::Shell(command); }

// Each test runs the built program through `Play` and reads back its exit status, its output and
// its trace. GoogleTest makes a fresh fixture, and so a fresh `dir`, for each test, but all the
// runs within one test share it. The record saved by one run is therefore found by the next unless
// the test removes `data` in between.
class HeadlessBinary : public ::testing::Test {
protected:
    TempDir dir;
    // Read when `Play` is called, so a test that wants a window clears it before that call; the
    // runs after it in the same test are windowed too.
    bool headless = true;

    // The run's length comes from `extra` alone, since `seconds` is left unset. Passing `extra`
    // replaces the default "--seconds 3" as a whole, so a test that adds an option and needs a
    // bounded run has to give its own `--seconds`.
    RunResult Play(const std::string& script, const std::string& extra = "--seconds 3",
                   const std::string& content = kContent) {
        return WholeRun{.scriptText = script,
                        .content = content,
                        .seconds = std::nullopt,
                        .options = extra,
                        .headless = headless}
            .Play(dir);
    }
};
}  // namespace

TEST_F(HeadlessBinary, FirstRunReportsTheMissingSaveFileAndStartsLevelOne) {
    RunResult run = Play("");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "start");
    EXPECT_EQ(run.trace.front()["data_dir"], dir.File("data"));
    EXPECT_EQ(run.trace.back()["ev"], "end");
    EXPECT_FALSE(Find(run.trace, "log",
                      {{"msg", "Save file not found in " + dir.File("data") + "/player.kvel"}})
                     .is_null());
    EXPECT_FALSE(Find(run.trace, "level", {{"level", 1}, {"template", "levels/first"}}).is_null());
    // The run's end saves the record as the periodic save would.
    auto saves = Events(run.trace, "save");
    // Exactly one save also means that the periodic save does not fall within these 3 seconds; a
    // longer run could break the count.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["level"], 1);
    EXPECT_EQ(saves[0]["ok"], true);
}

TEST_F(HeadlessBinary, TapStartsTheSimulationAndSetsEveryAgentToSpeedOne) {
    RunResult run = Play("0.5 tap\n1.0 tap\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto phases = Events(run.trace, "phase");
    ASSERT_EQ(phases.size(), 1u) << "a second tap in Simulation starts nothing";
    EXPECT_EQ(phases[0]["from"], "TapToStart");
    EXPECT_EQ(phases[0]["to"], "Simulation");
    EXPECT_DOUBLE_EQ(TimeOf(phases[0]), 0.5);
    auto speeds = Events(run.trace, "speed");
    // One event for each of the level's two agents, in a fixed order. The count also shows that
    // the second tap, at 1.0 s, sets no speed again. Adding an agent to the fixture level changes
    // this number.
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0]["agent"], "Walker");
    EXPECT_EQ(speeds[1]["agent"], "Runner");
    EXPECT_EQ(speeds[1]["speed"], 1.0);
}

TEST_F(HeadlessBinary, DevelopmentKeysAdvanceRestartAndCapture) {
    RunResult run = Play("0.2 key R\n0.5 key E\n1.0 key C\n1.5 key C\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto levels = Events(run.trace, "level");
    // `levels[0]` is the level the run begins with, `levels[1]` comes from R at 0.2 s and
    // `levels[2]` from E at 0.5 s.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1]["level"], 2);  // R: the next level, from the next template
    EXPECT_EQ(levels[1]["template"], "levels/second");
    EXPECT_EQ(levels[2]["level"], 2);  // E: the same level again
    // R does not save: the only save is the one at the end of the run.
    auto saves = Events(run.trace, "save");
    ASSERT_EQ(saves.size(), 1u);
    // The time is the default length of 3 seconds, which tells the save at the end from one made
    // by R at 0.2 s.
    EXPECT_DOUBLE_EQ(TimeOf(saves[0]), 3.0);
    EXPECT_FALSE(Find(run.trace, "log", {{"msg", "Screenshot captured: Capture01.png"}}).is_null());
    EXPECT_FALSE(Find(run.trace, "log", {{"msg", "Screenshot captured: Capture02.png"}}).is_null());
}

TEST_F(HeadlessBinary, RAndEInOneFrameAdvanceAndTheTapOfThatFrameIsIgnored) {
    RunResult run = Play("0.5 key R\n0.5 key E\n0.5 tap\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto levels = Events(run.trace, "level");
    // The starting level and one more. Had E been obeyed as well as R, there would be a third
    // event for the restart.
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["level"], 2);
    EXPECT_TRUE(Find(run.trace, "phase", {{"to", "Simulation"}}).is_null());
}

TEST_F(HeadlessBinary, TheSameSeedScriptAndStepGiveTheSameTrace) {
    const std::string script = "0.3 tap\n0.8 key R\n1.1 tap 100 200\n1.4 key C\n";
    // Gives the raw bytes of the trace, so that a change in number format or field order counts as
    // a difference too. The data directory is emptied first: R takes the run to level 2 and the
    // end saves it, so a second run would otherwise start there and not at level 1. Both runs use
    // the same `dir` because the start event holds the data directory's path.
    auto bytes = [&] {
        std::filesystem::remove_all(dir.File("data"));
        RunResult run = Play(script, "--seconds 2 --dt 0.02");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // lambda that returns a string.
        EXPECT_EQ(run.status, 0) << run.output;
        std::ifstream in(run.traceFile, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    std::string first = bytes();
    // Two traces that could not be read would be equal as well, so an empty one is ruled out
    // first.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, bytes());
}

TEST_F(HeadlessBinary, ASavedLevelIsPlayedOnTheNextRunAndLevelOptionOverridesIt) {
    RunResult first = Play("0.2 key R\n0.4 key R\n");  // level 3, saved at the end
    ASSERT_EQ(first.status, 0) << first.output;
    RunResult second = Play("");
    // The fixture's two templates come round again: level 1 is `levels/first`, level 2 is
    // `levels/second` and level 3 is `levels/first` once more.
    EXPECT_FALSE(
        Find(second.trace, "level", {{"level", 3}, {"template", "levels/first"}}).is_null());
    EXPECT_TRUE(Find(second.trace, "log",
                     {{"msg", "Save file not found in " + dir.File("data") + "/player.kvel"}})
                    .is_null());
    RunResult third = Play("", "--seconds 1 --level 2");
    EXPECT_FALSE(Find(third.trace, "level", {{"level", 2}}).is_null());
    // Trying a level keeps the one reached: the run's save writes level 3 again.
    EXPECT_FALSE(Find(third.trace, "save", {{"level", 3}}).is_null());
    // Without `--level` the run has only the record to go by, which proves that the third run left
    // level 3 in the file and not the level 2 it tried.
    RunResult fourth = Play("", "--seconds 1");
    EXPECT_FALSE(Find(fourth.trace, "level", {{"level", 3}}).is_null());
}

struct BadRun {
    const char* what;
    const char* script;
    const char* extra;
    // In these cases it is 2 when an option or the script is refused and 3 when the content cannot
    // be loaded.
    int status;
    // Only a part of what the program prints, looked up anywhere in the output; the path or the
    // rest of the sentence may stand around it.
    const char* message;
};

// Uses `WithParamInterface` because `HeadlessBinary` is already a `::testing::Test`;
// `TestWithParam` would bring in a second one.
class HeadlessBinaryErrors : public HeadlessBinary, public ::testing::WithParamInterface<BadRun> {};

// `extra` is added to the options `Play` gives by itself. The rows with `--content /nonexistent`
// thus name the content twice and need the one from `extra` to count.
TEST_P(HeadlessBinaryErrors, ExitWithAClearMessage) {
    const BadRun& bad = GetParam();
    RunResult run = Play(bad.script, bad.extra);
    EXPECT_EQ(run.status, bad.status) << run.output;
    EXPECT_NE(run.output.find(bad.message), std::string::npos) << run.output;
}

// The number after `input.script:` is the line, counted from 1: "jump" follows one good line and
// is reported at 2. Several steps look alike but meet different checks: -1, inf and nan are
// refused as not being positive numbers, while 0.5, 1e-50 and 1e39 are positive and finite and
// fail the range. 1e39 is above the largest float and 1e-50 would become zero as one, so the range
// has to be tested before any narrowing. 1e300 seconds is a valid number too and is stopped by the
// frame limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessBinaryErrors,
    ::testing::Values(
        BadRun{"unknown option", "", "--frobnicate", 2, "unknown option '--frobnicate'"},
        BadRun{"bad dt", "", "--dt -1", 2, "--dt expects a positive number"},
        BadRun{"bad level", "", "--level two", 2, "--level expects a whole number"},
        BadRun{"unknown command", "0.5 tap\n1.0 jump\n", "", 2,
               "input.script:2: unknown command 'jump'"},
        BadRun{"bad time", "soon tap\n", "", 2, "input.script:1: expected a time in seconds"},
        BadRun{"unknown key", "1 key Q\n", "", 2, "input.script:1: unknown key 'Q'"},
        BadRun{"bad finger", "1 down 12 @SpeedUpButton\n", "", 2,
               "input.script:1: a finger number is a whole number from 0 to 9"},
        BadRun{"missing content", "", "--content /nonexistent", 3, "bad content"},
        BadRun{"empty data dir", "", "--data-dir ''", 2, "--data-dir needs a path"},
        BadRun{"empty sound file", "", "--audio-out ''", 2, "--audio-out needs a path"},
        BadRun{"sound file in no directory", "", "--audio-out /nonexistent/run.wav", 2,
               "cannot write the sound file /nonexistent/run.wav"},
        BadRun{"level zero", "", "--level 0", 2, "--level must be 1 or more"},
        BadRun{"too many frames", "", "--seconds 1e300", 2, "more than 1000000000 frames"},
        BadRun{"step too small", "", "--dt 1e-50", 2, "--dt must be from 0.0001 to 0.1 s"},
        BadRun{"step too long", "", "--dt 0.5", 2, "--dt must be from 0.0001 to 0.1 s, got 0.5"},
        BadRun{"step beyond float", "", "--dt 1e39", 2, "--dt must be from 0.0001 to 0.1 s"},
        // An endless source: read up to the limit, then refused.
        BadRun{"script of endless zeros", "", "--script /dev/zero", 2,
               "/dev/zero: is longer than the 4 MiB a script may hold"},
        BadRun{"endless step", "", "--dt inf", 2, "--dt expects a positive number"},
        BadRun{"step not a number", "", "--dt nan", 2, "--dt expects a positive number"},
        BadRun{"endless run", "", "--seconds inf", 2, "--seconds expects a positive number"},
        BadRun{"unknown quality", "", "--quality best", 2,
               "--quality expects high, low or auto, got 'best'"},
        BadRun{"slow frames not a time", "", "--slow-frames -1", 2,
               "--slow-frames expects a positive number"},
        BadRun{"solve level zero", "", "--solve 0", 2, "--solve must be 1 or more"},
        BadRun{"solve step zero", "", "--solve 1 --solve-step 0", 2,
               "--solve-step expects a positive number"},
        BadRun{"solve missing content", "", "--solve 1 --content /nonexistent", 3, "bad content"}),
    CaseName());

// The trace must already be open when the content is loaded, and must still be closed with its end
// event on this failure. In a log event `level` is the severity, not a level of the game.
TEST_F(HeadlessBinary, ARunThatCannotLoadItsContentSaysWhyInTheTraceAndEndsIt) {
    RunResult run = Play("", "--content /nonexistent");
    EXPECT_EQ(run.status, 3);
    ASSERT_FALSE(run.trace.empty());
    auto error = Find(run.trace, "log", {{"level", "error"}});
    ASSERT_FALSE(error.is_null());
    EXPECT_NE(error["msg"].get<std::string>().find("bad content"), std::string::npos);
    EXPECT_EQ(run.trace.back()["ev"], "end");
}

TEST_F(HeadlessBinary, BytesThatAreNotUtf8InTracedTextDoNotStopTheRun) {
    // The byte E9 followed by a newline is not valid UTF-8. A JSON writer that insists on UTF-8
    // throws on such text, which would end the run before its save.
    RunResult run = Play("0.1 tap @Caf\xe9\n");  // an element name from a script in Latin-1
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["ev"], "end");
    EXPECT_FALSE(Find(run.trace, "save", {{"ok", true}}).is_null())
        << "the end-of-run save happened";
}

TEST_F(HeadlessBinary, BadContentNamesTheFileTheObjectAndTheField) {
    // Only the main scene and the bad level are written here; the prefab `scene/game` has to come
    // from the game's content, the second root. The override replaces the list of level templates,
    // so `levels/bad` is level 1 and is reached at once.
    std::filesystem::create_directories(dir.File("broken/levels"));
    std::ofstream(dir.File("broken/main.scene.json"))
        << R"({"objects": [{"prefab": "scene/game", "overrides": {"Managers": {"components": [
             {"type": "LevelManager", "levelSetupTemplates": [{"asset": "levels/bad"}]}]}}}]})";
    std::ofstream(dir.File("broken/levels/bad.json"))
        << R"({"name": "Bad", "components": [{"type": "LevelSetup", "speedLow": "slow"}]})";
    RunResult run = Play("", "--seconds 1", dir.File("broken") + ":" + SPEEDGAME_CONTENT_DIR);
    EXPECT_EQ(run.status, 3) << run.output;
    // The file, the object and the field are looked up separately, so the wording between them may
    // change.
    EXPECT_NE(run.output.find("levels/bad.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("object 'Bad'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("LevelSetup.speedLow"), std::string::npos) << run.output;
}

// A level's template is read when the level is first played: a fault in a later level does not
// hold up the levels before it, and stops the run with the same clear failure when reached.
TEST_F(HeadlessBinary, ALaterLevelsBadTemplateStopsTheRunWhenThatLevelIsPlayed) {
    struct Case {
        const char* what;
        const char* level;
        const char* message;
    };
    // The cases share one data directory. Each one's first run must start on level 1 to exit with
    // 0, so the failing run of the case before must not have left level 2 in the record.
    for (
        const Case& c : {
            Case{"a field of the wrong kind",
                 R"({"name": "Bad", "components": [{"type": "LevelSetup", "speedLow": "slow"}]})",
                 "LevelSetup.speedLow"},
            Case{
                "the game's managers inside the level",
                R"({"name": "Bad", "components": [{"type": "LevelSetup"}, {"type": "GameManager"}]})",
                "holds the game's managers"},
            Case{"not JSON", "{\"name\": ", "is not valid JSON"},
        }) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(dir.File("broken/levels"));
        // `levels/first` is level 1 and the faulty template is level 2. The stream is a temporary,
        // closed at the end of its statement, so the file is complete before the program starts.
        std::ofstream(dir.File("broken/main.scene.json"))
            << R"({"objects": [{"prefab": "scene/game", "overrides": {"Managers": {"components": [
                 {"type": "LevelManager", "levelSetupTemplates": [{"asset": "levels/first"}, {"asset": "levels/bad"}]}]}}}]})";
        std::ofstream(dir.File("broken/levels/bad.json")) << c.level;
        const std::string content = dir.File("broken") + ":" + kContent;
        // Plays level 1 only and must succeed although the bad template is listed; the next run
        // differs just by the R that moves on to it.
        RunResult first = Play("", "--seconds 1", content);
        EXPECT_EQ(first.status, 0) << first.output;
        RunResult run = Play("0.2 key R\n", "--seconds 1", content);
        EXPECT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find("bad content"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("levels/bad.json"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(Find(run.trace, "level", {{"level", 1}}).is_null()) << "level 1 was played";
    }
}

TEST_F(HeadlessBinary, CheckContentPassesOnTheGameAndFailsOnBrokenContent) {
    std::string ok =
        std::string(SPEEDGAME_BINARY) + " --check-content --content " + kContent + " 2>&1";
    // `std::system` returns a wait status, not the exit code itself; `WEXITSTATUS` takes the code
    // out of it.
    EXPECT_EQ(WEXITSTATUS(std::system(ok.c_str())), 0);
    std::filesystem::create_directories(dir.File("broken"));
    std::ofstream(dir.File("broken/thing.json"))
        << R"({"name": "Thing", "components": [{"type": "Nope"}]})";
    // This root holds nothing but `thing.json`, which no scene refers to, so the check has to read
    // files that a run would not reach. `2>&1` stands after the redirection to the file so that
    // the error output goes there too.
    std::string bad = std::string(SPEEDGAME_BINARY) + " --check-content --content " +
                      dir.File("broken") + " > " + dir.File("out.txt") + " 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 3);
    std::ifstream out(dir.File("out.txt"));
    std::string text((std::istreambuf_iterator<char>(out)), {});
    EXPECT_NE(text.find("thing.json: object 'Thing': field 'Nope': unknown component type"),
              std::string::npos)
        << text;
}

TEST_F(HeadlessBinary, AWindowedRunPlaysTheScriptOnGameTimeAndWritesTheSameTrace) {
    headless = false;  // the test environment's video driver draws offscreen
    RunResult run = Play("0.5 tap\n", "--seconds 1 --dt 0.015625 --size 90x160");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.front()["ev"], "start");
    EXPECT_EQ(run.trace.back()["ev"], "end");
    auto started = Find(run.trace, "phase", {{"from", "TapToStart"}, {"to", "Simulation"}});
    ASSERT_FALSE(started.is_null()) << run.output;
    EXPECT_DOUBLE_EQ(TimeOf(started), 0.5);
    // 32 steps of 1/64 s make 0.5 s, and the tap falls in the frame after them.
    EXPECT_EQ(started["frame"], 33);  // frames of 1/64 s: exact sums
    EXPECT_FALSE(Find(run.trace, "save", {{"ok", true}}).is_null());
}

// A step of 0.02 s is not exact in binary: summed frame times would run a frame past the end.
// The tier is fixed: a busy machine would step a windowed run's auto tier down.
TEST_F(HeadlessBinary, AWindowedRunWithAFixedStepWritesTheHeadlessRunsTraceEventForEvent) {
    const std::string script = "0.5 tap\n0.9 down @SpeedUpButton\n1.3 up\n";
    // Both runs get the same size, since the script presses a button by name and the place of that
    // button on the screen may depend on it.
    const std::string extra = "--seconds 2.4 --dt 0.02 --size 90x160 --quality high";
    RunResult unseen = Play(script, extra);
    ASSERT_EQ(unseen.status, 0) << unseen.output;
    // The headless run has saved a record. Left in place, it would make the windowed run differ
    // from the first line about the missing save file on.
    std::filesystem::remove_all(dir.File("data"));
    headless = false;
    RunResult windowed = Play(script, extra);
    ASSERT_EQ(windowed.status, 0) << windowed.output;
    EXPECT_EQ(windowed.trace, unseen.trace);
    // 2.4 s in steps of 0.02 s are 120 frames; one frame too many would show as 121.
    EXPECT_EQ(windowed.trace.back()["frame"], 120);
}

TEST_F(HeadlessBinary, ADashReadsTheScriptFromStandardInputAndWritesTheTraceToStandardOutput) {
    // The doubled backslash leaves `\n` for the shell's `printf` to turn into a newline. Error
    // output is thrown away instead of joined to the standard output, where it would mix with the
    // trace. The status of a pipeline is that of its last command, here the game.
    std::string command = "printf '0.5 tap\\n' | " + std::string(SPEEDGAME_BINARY) +
                          " --headless --seed 7 --seconds 1 --data-dir " + dir.File("data") +
                          " --content " + kContent + " --script - --trace - 2>/dev/null";
    RunResult run = Shell(command);
    ASSERT_EQ(run.status, 0);
    std::ofstream(dir.File("stdout.jsonl")) << run.output;
    TraceLines trace = ReadTrace(dir.File("stdout.jsonl"));  // every line is an event
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front()["ev"], "start");
    EXPECT_EQ(trace.back()["ev"], "end");
    EXPECT_FALSE(Find(trace, "phase", {{"to", "Simulation"}, {"t", 0.5}}).is_null());
}

TEST_F(HeadlessBinary, AWindowedRunWithNoDisplayEndsWithStatusOne) {
    // Clearing `SDL_VIDEODRIVER` matters as much as clearing the two displays: the test
    // environment's driver draws offscreen and would let the window open. The dummy audio driver
    // keeps the sound device out of the result. The 30 seconds only bound the run should a window
    // open after all.
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
        std::string(SPEEDGAME_BINARY) + " --seconds 30 --data-dir " + dir.File("data") +
        " --content " + kContent + " 2>&1";
    RunResult run = Shell(command);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("No display to show a window on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Cannot open the game's window"), std::string::npos) << run.output;
}
