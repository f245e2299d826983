// The command line: a frame step and a run length that, together or with the defaults, would
// make a run of more frames than any run needs are refused with the option named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "support/CaseName.h"

namespace {
struct Line {
    const char* what;
    std::vector<std::string> args;
    const char* refusal;  // in the message; empty: accepted
};

class OptionBounds : public ::testing::TestWithParam<Line> {};
}  // namespace

TEST_P(OptionBounds, HoldForTheStepAndTheLengthTogether) {
    const Line& line = GetParam();
    try {
        Options::Parse(line.args);
        EXPECT_STREQ(line.refusal, "") << "accepted";
    } catch (const OptionsError& e) {
        EXPECT_NE(std::string(line.refusal), "") << e.what();
        EXPECT_NE(std::string(e.what()).find(line.refusal), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionBounds,
    ::testing::Values(
        Line{"the defaults", {"--headless"}, ""},
        Line{"the finest step for the default length", {"--headless", "--dt", "0.0001"}, ""},
        Line{"a tiny step without a length",
             {"--headless", "--dt", "1e-7"},
             "--dt must be from 0.0001 to 0.1 s, got 1e-07"},
        Line{"a tiny step for the level bot",
             {"--solve", "1", "--dt", "1e-7"},
             "--dt must be from 0.0001 to 0.1 s"},
        Line{"a tiny step in a window", {"--dt", "1e-7"}, "--dt must be from 0.0001 to 0.1 s"},
        Line{"a step beyond the longest", {"--dt", "0.2"}, "--dt must be from 0.0001 to 0.1 s"},
        Line{"a long run of fine steps",
             {"--headless", "--dt", "0.0001", "--seconds", "1e6"},
             "--seconds over --dt gives more than 1000000000 frames"},
        Line{"a long run at the default step",
             {"--headless", "--seconds", "2e7"},
             "--seconds over --dt gives more than 1000000000 frames"},
        Line{"a day at the default step", {"--headless", "--seconds", "86400"}, ""}),
    CaseName());
