// Whole headless runs at the auto tier: frames made slow on purpose step it down once, early in
// the run, and the trace says so; a normal run keeps the tier it started with and says nothing.
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "support/InProcessRun.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
TraceLines RunAuto(const TempDir& dir, double slowFrames) {
    Options o = InProcessRun(dir, "data", 2);
    o.quality = platform::QualityMode::Auto;
    o.slowFrames = slowFrames;
    EXPECT_EQ(RunHeadless(o), 0);
    return ReadTrace(*o.trace);
}
}  // namespace

TEST(QualityTierRun, SlowFramesStepTheAutoTierDownOnceAndTheTraceSaysWhen) {
    TempDir dir;
    const TraceLines quality = Events(RunAuto(dir, 0.03), "quality");
    ASSERT_EQ(quality.size(), 1u);
    EXPECT_EQ(quality[0]["from"], "high");
    EXPECT_EQ(quality[0]["to"], "low");
    // A second of frames measured at 30 ms or more each: 34 frames at most.
    EXPECT_LE(quality[0]["frame"].get<int>(), 35);
    EXPECT_GE(quality[0]["frame"].get<int>(), 20);
}

TEST(QualityTierRun, ANormalHeadlessRunKeepsItsTier) {
    TempDir dir;
    EXPECT_TRUE(Events(RunAuto(dir, 0), "quality").empty());
}
