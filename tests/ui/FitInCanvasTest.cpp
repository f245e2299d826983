// A panel shrinks to fit its canvas whatever the canvas's shape, and never grows.
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "ui/FitInCanvas.h"

using platform::Vec2;

namespace {
struct Fit {
    std::string what;
    Vec2 size, offset, canvas;
    float margin, scale;
};
void PrintTo(const Fit& f, std::ostream* os) { *os << f.what; }
class FitInCanvasScale : public ::testing::TestWithParam<Fit> {};
}  // namespace

TEST_P(FitInCanvasScale, IsTheLargestThatKeepsTheMarginOnEverySide) {
    const Fit& c = GetParam();
    EXPECT_NEAR(FitInCanvas::FittingScale(c.size, c.offset, c.canvas, c.margin), c.scale, 1e-4);
}

// The loss and victory panels are 880 x 1180, 80 above the centre.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FitInCanvasScale,
    ::testing::Values(
        Fit{"portrait has room", {880, 1180}, {0, 80}, {1080, 1920}, 40, 1},
        // The top edge limits: (540 - 40 - 80) / 590.
        Fit{"landscape", {880, 1180}, {0, 80}, {1920, 1080}, 40, 420.0f / 590},
        Fit{"below the centre as above", {880, 1180}, {0, -80}, {1920, 1080}, 40, 420.0f / 590},
        // The width limits: (400 - 40) / 440.
        Fit{"narrow", {880, 1180}, {0, 80}, {800, 3000}, 40, 360.0f / 440},
        Fit{"no room at all", {880, 1180}, {0, 0}, {60, 60}, 40, 0},
        Fit{"an empty rectangle keeps its size", {0, 0}, {0, 0}, {100, 100}, 40, 1}),
    CaseName());
