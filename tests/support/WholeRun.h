// One whole headless run of the real program, for tests: script, content, seconds and seed in;
// exit status, trace and what it printed out.
#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/TempDir.h"
#include "support/Trace.h"

struct WholeRun {
    std::string script{};      // a script file; empty: none (see scriptText)
    std::string scriptText{};  // else the script itself, written next to the run's data
    std::string content = SPEEDGAME_CONTENT_DIR;
    std::optional<double> seconds = 3;
    std::uint64_t seed = 7;
    std::string options{};  // more of the command line, e.g. "--level 2 --size 180x320"
    bool headless = true;   // else windowed, drawn offscreen by the tests' video driver
    std::string guard{};    // a command the program runs under, e.g. "timeout 30"

    struct Result {
        int status = -1;
        std::string output;  // standard output and error together
        TraceLines trace;    // empty when the run wrote none
        std::string traceFile;
        std::string dataDir;
    };

    // Runs in a data directory of its own under dir ("data" unless told otherwise).
    Result Play(const TempDir& dir, const std::string& dataName = "data") const {
        Result result;
        result.dataDir = dir.File(dataName);
        std::string scriptFile = script;
        if (scriptFile.empty() && !scriptText.empty()) {
            scriptFile = dir.File(dataName + ".input.script");
            std::ofstream(scriptFile) << scriptText;
        }
        const std::string trace = result.traceFile = dir.File(dataName + ".trace.jsonl");
        std::remove(trace.c_str());
        std::string command = "SDL_VIDEODRIVER=offscreen " + guard + " " + SPEEDGAME_BINARY +
                              (headless ? " --headless" : "") + " --seed " + std::to_string(seed) +
                              " --data-dir " + result.dataDir + " --content " + content +
                              " --trace " + trace + " " + options;
        if (seconds) command += " --seconds " + std::to_string(*seconds);
        if (!scriptFile.empty()) command += " --script " + scriptFile;
        Result shell = Shell(command + " 2>&1");
        result.status = shell.status;
        result.output = std::move(shell.output);
        if (std::ifstream(trace)) result.trace = ReadTrace(trace);
        return result;
    }

    // Any command: its exit status and what it printed on standard output.
    static Result Shell(const std::string& command) {
        Result result;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.output.append(buffer, n);
        result.status = WEXITSTATUS(pclose(pipe));
        return result;
    }

    // The game time of a script file's last command.
    static double LastCommandTime(const std::string& script) {
        std::ifstream in(script);
        double last = 0;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            if (double t = 0; words >> t) last = std::max(last, t);
        }
        return last;
    }

    // A committed solution script: content/solutions/<name>.
    static std::string Solution(const std::string& name) {
        return std::string(SPEEDGAME_CONTENT_DIR) + "/solutions/" + name;
    }
};
