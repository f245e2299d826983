// A panel shrinks to fit its canvas whatever the canvas's shape, and never grows.
#include <gtest/gtest.h>

#include "support/CaseName.h"
#include "ui/FitInCanvas.h"

using platform::Vec2;

namespace {
struct Fit {
    std::string what;
    Vec2 size, pivotAt, pivot, canvas;
    float margin, scale;
};
void PrintTo(const Fit& f, std::ostream* os) { *os << f.what; }
class FitInCanvasScale : public ::testing::TestWithParam<Fit> {};
}  // namespace

TEST_P(FitInCanvasScale, IsTheLargestThatKeepsTheMarginOnEverySide) {
    const Fit& c = GetParam();
    EXPECT_NEAR(FitInCanvas::FittingScale(c.size, c.pivotAt, c.pivot, c.canvas, c.margin), c.scale,
                1e-4);
}

// A panel of 880 x 1180 about its centre, 80 above the canvas's centre; then one of 880 x 820
// standing on its bottom edge.
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};
INSTANTIATE_TEST_SUITE_P(
    Shapes, FitInCanvasScale,
    ::testing::Values(
        Fit{"portrait has room", {880, 1180}, {0, 80}, kMiddle, {1080, 1920}, 40, 1},
        // The top edge limits: (540 - 40 - 80) / 590.
        Fit{"landscape", {880, 1180}, {0, 80}, kMiddle, {1920, 1080}, 40, 420.0f / 590},
        Fit{"below the centre as above",
            {880, 1180},
            {0, -80},
            kMiddle,
            {1920, 1080},
            40,
            420.0f / 590},
        // The width limits: (400 - 40) / 440.
        Fit{"narrow", {880, 1180}, {0, 80}, kMiddle, {800, 3000}, 40, 360.0f / 440},
        Fit{"no room at all", {880, 1180}, {0, 0}, kMiddle, {60, 60}, 40, 0},
        Fit{"an empty rectangle keeps its size", {0, 0}, {0, 0}, kMiddle, {100, 100}, 40, 1},
        // Standing 90 above the bottom of a 1920 canvas: it reaches 910 of the 960 - 40 above.
        Fit{"on its bottom edge with room", {880, 820}, {0, -870}, kBottom, {1080, 1920}, 40, 1},
        // 90 above the bottom of a canvas 900 tall: it grows up (450 - 40 + 360) / 820.
        Fit{"on its bottom edge in a short canvas",
            {880, 820},
            {0, -360},
            kBottom,
            {1920, 900},
            40,
            770.0f / 820}),
    CaseName());
