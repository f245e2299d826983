// A whole run of the real program on the aiming range: the agent under the centre of the view
// is slowed while the slow-down button is held and back at exactly 1 when it is let go.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

TEST(AimingRun, HoldingSlowDownSlowsTheAimedAgentUntilReleaseAndTheBeamIsCaptured) {
    TempDir dir;
    WholeRun::Result run =
        WholeRun{.scriptText = "0.3 tap\n1.0 down @SlowDownButton\n2.0 key C\n2.5 up\n",
                 .content = std::string(SPEEDGAME_TEST_DIR) +
                            "/fixtures/aiming_run:" + SPEEDGAME_CONTENT_DIR}
            .Play(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const TraceLines& trace = run.trace;

    ASSERT_FALSE(Find(trace, "phase", {{"to", "SpeedManipulation"}}).is_null());
    TraceLines speeds;
    for (const auto& e : Events(trace, "speed"))
        if (e["agent"] == "Target" && TimeOf(e) > 0.3) speeds.push_back(e);
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_DOUBLE_EQ(speeds[0]["speed"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(TimeOf(speeds[0]), 1.0);
    EXPECT_EQ(speeds[1]["speed"], 1.0) << "exactly 1, not the speed before the press";
    EXPECT_DOUBLE_EQ(TimeOf(speeds[1]), 2.5);
    for (const auto& e : Events(trace, "speed"))
        if (TimeOf(e) > 0.3) {
            EXPECT_EQ(e["agent"], "Target") << "only the aimed agent";
        }

    EXPECT_FALSE(Find(trace, "log", {{"msg", "Screenshot captured: Capture01.png"}}).is_null());
    EXPECT_TRUE(std::filesystem::exists(dir.File("data") + "/Capture01.png"));
    EXPECT_TRUE(Find(trace, "log", {{"level", "warn"}}).is_null()) << "no content warnings";
}
