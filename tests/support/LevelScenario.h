// Whole headless runs of the program on one level of the shipped main scene, chosen with
// --level by its template's name, each in a data directory of its own under one temporary
// directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

class LevelScenario : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // The level of template "levels/<name>".
    explicit LevelScenario(const std::string& name) : level(LevelNumberOf(name)), name_(name) {}

    // The trace of a run of `script` (a path: WholeRun::Solution names a committed one) for
    // `seconds`, in the data directory `run`; the run must end well.
    TraceLines Play(const std::string& script, double seconds, const std::string& run = "data") {
        EXPECT_GT(level, 0) << "levels/" << name_ << " is not in the main scene's list";
        WholeRun::Result result = WholeRun{.script = script,
                                           .seconds = seconds,
                                           .seed = 11,
                                           .options = "--level " + std::to_string(level)}
                                      .Play(dir, run);
        EXPECT_EQ(result.status, 0) << result.output;
        return result.trace;
    }

    TempDir dir;
    const int level;

private:
    std::string name_;
};
