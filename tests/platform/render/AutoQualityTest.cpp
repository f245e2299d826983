// The auto tier steps down once, for good, when more than half the frames of the last second
// were slower than 20 ms; stalls and short bursts do not count; a fixed tier never changes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Quality.h"
#include "support/CaseName.h"

using platform::AutoQuality;
using platform::QualityMode;
using platform::QualityTier;

namespace {
struct Pace {
    std::string what;
    QualityMode mode;
    // Runs of (frames, seconds each), played in turn.
    std::vector<std::pair<int, double>> frames;
    // The frame (from 1) that steps down, or 0 for none.
    int stepsAt;
};

std::vector<std::pair<int, double>> Repeat(const std::vector<std::pair<int, double>>& runs, int n) {
    std::vector<std::pair<int, double>> all;
    for (int i = 0; i < n; ++i) all.insert(all.end(), runs.begin(), runs.end());
    return all;
}

class AutoQualityPace : public ::testing::TestWithParam<Pace> {};

TEST_P(AutoQualityPace, StepsDownAtTheFrameThatCompletesASlowSecond) {
    const Pace& pace = GetParam();
    AutoQuality quality(pace.mode);
    int frame = 0, steppedAt = 0, steps = 0;
    for (auto [count, seconds] : pace.frames)
        for (int i = 0; i < count; ++i) {
            ++frame;
            if (quality.Frame(seconds)) {
                ++steps;
                steppedAt = frame;
            }
        }
    EXPECT_EQ(steppedAt, pace.stepsAt);
    EXPECT_LE(steps, 1) << "once down, it stays down";
    const bool low = pace.mode == QualityMode::Low || pace.stepsAt > 0;
    EXPECT_EQ(quality.Tier(), low ? QualityTier::Low : QualityTier::High);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoQualityPace,
    ::testing::Values(
        Pace{"smooth frames stay high", QualityMode::Auto, {{600, 0.016}}, 0},
        // 38 frames of 27 ms make the first full second.
        Pace{"slow frames step down after a second", QualityMode::Auto, {{100, 0.027}}, 38},
        Pace{"a slow half second does not", QualityMode::Auto, {{20, 0.027}, {100, 0.016}}, 0},
        Pace{"every other frame slow does not", QualityMode::Auto,
             Repeat({{1, 0.011}, {1, 0.029}}, 200), 0},
        Pace{"two frames in three slow do", QualityMode::Auto,
             Repeat({{1, 0.011}, {2, 0.029}}, 100), 44},
        // The slow frames outnumber the smooth ones left in the last second at the 27th.
        Pace{"slow frames after smooth ones", QualityMode::Auto, {{120, 0.011}, {60, 0.027}}, 147},
        Pace{"stalls are not slow frames",
             QualityMode::Auto,
             {{1, 0.5}, {10, 0.011}, {1, 2.0}, {10, 0.011}, {1, 0.3}},
             0},
        Pace{"a stall starts the second again",
             QualityMode::Auto,
             {{30, 0.027}, {1, 0.4}, {40, 0.027}},
             69},
        Pace{"fast again after stepping down stays low",
             QualityMode::Auto,
             {{100, 0.027}, {600, 0.005}},
             38},
        Pace{"high stays high", QualityMode::High, {{200, 0.050}}, 0},
        Pace{"low stays low", QualityMode::Low, {{200, 0.005}}, 0}),
    CaseName());
}  // namespace
