// The old man level played through the program with its solution scripts.
#include <gtest/gtest.h>

#include <fstream>

#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
class OldManScenario : public ::testing::Test {
protected:
    TempDir dir;

    TraceLines Play(const std::string& script, double seconds) {
        WholeRun::Result run = WholeRun{.script = script, .seconds = seconds, .seed = 11}.Play(dir);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.trace;
    }
    std::optional<PlayerData> Saved() { return ReadSaveFile(dir.File("data/player.kvel")); }
};
constexpr double kFrame = 1.0 / 60;
}  // namespace

TEST_F(OldManScenario, DoingNothingLosesAndTheLossPanelOpensThreeSecondsAfterTheHit) {
    TraceLines trace = Play(WholeRun::Solution("oldman.lose.script"), 12);
    auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], false);
    EXPECT_EQ(end["delay"], 3.0);
    EXPECT_FALSE(Find(trace, "sound", {{"frame", end["frame"]}, {"op", "play"}}).is_null())
        << "the hit is heard";
    auto open = Find(trace, "popup", {{"name", "PopupLoss"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 3.0, kFrame + 1e-6);
    // The car sounds are off from half a second before the panel.
    for (const auto& e : SoundsPlayed(trace, "Car"))
        EXPECT_LT(TimeOf(e), TimeOf(open) - 0.5 + 1e-6) << e.dump();
    EXPECT_TRUE(Find(trace, "save", {{"level", 2}}).is_null());
    for (const auto& save : Events(trace, "save"))
        EXPECT_EQ(save["cash"], 0) << "a loss pays nothing";
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->Cash(), 0);
}

TEST_F(OldManScenario, SpeedingHimUpWinsSavesLevelTwoAndContinueStartsIt) {
    TraceLines trace = Play(WholeRun::Solution("oldman.win.script"), 15);
    auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], true);
    EXPECT_EQ(end["delay"], 2.0);
    auto fast = Find(trace, "speed", {{"agent", "OldMan"}, {"speed", 2.5}});
    ASSERT_FALSE(fast.is_null()) << "the speed-up button was held";
    auto save = Find(trace, "save", {{"level", 2}});
    auto open = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "open"}});
    ASSERT_FALSE(save.is_null() || open.is_null());
    EXPECT_NEAR(TimeOf(open) - TimeOf(end), 2.0, kFrame + 1e-6);
    EXPECT_EQ(save["frame"], open["frame"]);
    EXPECT_EQ(save["cash"], 50) << "the reward is saved with the next level";
    // The icons arrive and the counter heads for the new cash before Continue.
    auto paid = Find(trace, "cash", {{"target", 50}});
    ASSERT_FALSE(paid.is_null());
    EXPECT_LT(TimeOf(paid), 13.0);
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->Cash(), 50);
    auto next = Find(trace, "level", {{"level", 2}});
    ASSERT_FALSE(next.is_null()) << "Continue starts the next level";
    EXPECT_GT(TimeOf(next), 13.0);
}

TEST_F(OldManScenario, EveryAttemptMeetsTheSameTraffic) {
    // Lose, retry, and lose again: the hit comes at the same moment of the crossing.
    std::string script = dir.File("twice.script");
    std::ofstream(script) << "0.5 tap\n10.0 tap @RetryButton\n10.5 tap\n";
    TraceLines trace = Play(script, 20);
    auto phases = Events(trace, "phase");
    std::vector<double> starts, hits;
    for (const auto& p : phases)
        if (p["to"] == "SpeedManipulation") starts.push_back(TimeOf(p));
    for (const auto& e : Events(trace, "endgame")) hits.push_back(TimeOf(e));
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0] - starts[0], hits[1] - starts[1], kFrame + 1e-6);
}

TEST_F(OldManScenario, AfterTheHitTheNextCarInTheLaneDoesNotHitHimAgain) {
    // Slowed in the near lane and let go at the wrong moment: the red car hits him and stops
    // short of his box, so the car behind it in the lane comes up to the box while the loss
    // panel is showing.
    std::string script = dir.File("hit.script");
    std::ofstream(script) << "0.5 tap\n3.45 down @SlowDownButton\n5.6 up\n";
    TraceLines trace = Play(script, 14);
    ASSERT_EQ(Events(trace, "endgame").size(), 1u);
    EXPECT_EQ(Count(trace, "popup", {{"name", "PopupLoss"}, {"op", "open"}}), 1);
    EXPECT_EQ(SoundsPlayed(trace, "MaleDead").size(), 1u) << "the hit is heard once";
    auto ended = Find(trace, "phase", {{"to", "EndGame"}});
    ASSERT_FALSE(ended.is_null());
    EXPECT_TRUE(Find(trace, "phase", {{"from", "EndGame"}}).is_null()) << "the panel stays up";
}

TEST_F(OldManScenario, TwoFingersEachHoldTheirOwnButton) {
    // FAST held by finger 0, SLOW pressed by finger 1 meanwhile; FAST let go first, then SLOW.
    // Then SLOW first, FAST over it: letting FAST go hands back to SLOW, still held.
    std::string script = dir.File("fingers.script");
    std::ofstream(script) << "0.5 tap\n3.45 down @SpeedUpButton\n3.8 down 1 @SlowDownButton\n"
                             "4.1 up\n4.4 up 1\n4.7 down 1 @SlowDownButton\n"
                             "4.9 down @SpeedUpButton\n5.1 up\n5.3 up 1\n";
    TraceLines trace = Play(script, 6);
    std::vector<std::pair<double, double>> speeds;
    for (const auto& e : Events(trace, "speed"))
        if (e["agent"] == "OldMan" && TimeOf(e) > 3)
            speeds.emplace_back(TimeOf(e), e["speed"].get<double>());
    auto near = [](double a, double b) { return std::abs(a - b) < 1.5 * kFrame; };
    const std::vector<std::pair<double, double>> wantSpeeds = {
        {3.45, 2.5}, {3.8, 0.35}, {4.4, 1}, {4.7, 0.35}, {4.9, 2.5}, {5.1, 0.35}, {5.3, 1}};
    ASSERT_EQ(speeds.size(), wantSpeeds.size()) << "letting FAST go at 4.1 changes nothing";
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        EXPECT_TRUE(near(speeds[i].first, wantSpeeds[i].first)) << i << ": " << speeds[i].first;
        EXPECT_FLOAT_EQ(speeds[i].second, wantSpeeds[i].second) << i;
    }
    // The beam follows the speed that applies.
    std::vector<std::pair<double, std::string>> beams;
    for (const auto& e : Events(trace, "beam")) beams.emplace_back(TimeOf(e), e["kind"]);
    const std::vector<std::pair<double, std::string>> wantBeams = {
        {3.45, "speedup"}, {3.8, "slowdown"}, {4.4, "none"}, {4.7, "slowdown"},
        {4.9, "speedup"},  {5.1, "slowdown"}, {5.3, "none"}};
    ASSERT_EQ(beams.size(), wantBeams.size());
    for (std::size_t i = 0; i < beams.size(); ++i) {
        EXPECT_TRUE(near(beams[i].first, wantBeams[i].first)) << i << ": " << beams[i].first;
        EXPECT_EQ(beams[i].second, wantBeams[i].second) << i;
    }
}
