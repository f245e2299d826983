// A window whose display goes away while it plays (the X server ended under it) saves the
// progress and ends with status 1, saying so, instead of dying in Xlib.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
using namespace std::chrono_literals;

// A virtual X server of its own, on the first free display number, which it reports.
pid_t StartXvfb(int& display) {
    int report[2];
    if (pipe(report) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        const std::string fd = std::to_string(report[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(report[1]);
    char number[16] = {};
    const ssize_t n = read(report[0], number, sizeof number - 1);
    close(report[0]);
    display = n > 0 ? std::atoi(number) : -1;
    return pid;
}

// The exit status of a child, or -1 when it has not ended within the time.
int WaitFor(pid_t pid, std::chrono::seconds within) {
    for (auto until = std::chrono::steady_clock::now() + within;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    return -1;
}
}  // namespace

TEST(LostDisplay, AWindowWhoseDisplayEndsSavesTheProgressAndEndsWithStatusOne) {
    if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "no Xvfb";
    TempDir dir;
    int display = -1;
    const pid_t xvfb = StartXvfb(display);
    ASSERT_GT(xvfb, 0);
    ASSERT_GE(display, 0);
    const std::string trace = dir.File("trace.jsonl"), output = dir.File("output.txt");
    std::ofstream(dir.File("input.script")) << "0.3 tap\n";
    const std::string command =
        "DISPLAY=:" + std::to_string(display) +
        " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 exec " +
        SPEEDGAME_BINARY + " --seed 7 --content " + SPEEDGAME_CONTENT_DIR + " --data-dir " +
        dir.File("data") + " --trace " + trace + " --script " + dir.File("input.script") +
        " --size 180x320 >" + output + " 2>&1";
    const pid_t game = fork();
    if (game == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // Playing: the tap has started the level.
    bool playing = false;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         !playing && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(50ms))
        playing = std::ifstream(trace) &&
                  !Find(ReadTrace(trace), "phase", {{"to", "Simulation"}}).is_null();
    kill(xvfb, SIGKILL);
    waitpid(xvfb, nullptr, 0);
    const int status = WaitFor(game, 30s);
    if (status == -1) kill(game, SIGKILL), waitpid(game, nullptr, 0);
    ASSERT_TRUE(playing);

    std::ifstream said(output);
    const std::string text{std::istreambuf_iterator<char>(said), {}};
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("the connection to the display is lost; the progress is saved"),
              std::string::npos)
        << text;
    // The last save comes with the end, after the level started.
    const TraceLines lines = ReadTrace(trace);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back()["ev"], "end");
    const auto& save = lines[lines.size() - 2];
    EXPECT_EQ(save["ev"], "save");
    EXPECT_EQ(save["ok"], true);
    EXPECT_TRUE(ReadSaveFile(dir.File("data") + "/player.kvel"));
}
