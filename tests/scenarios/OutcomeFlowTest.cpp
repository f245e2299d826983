// The end of a level through the headless runner: victory saves the next level at once and opens
// the victory popup whose Continue starts it; a loss opens the loss popup whose Retry restarts.
#include <gtest/gtest.h>

#include <fstream>

#include "app/HeadlessRunner.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "platform/content/ComponentRegistry.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
// A level that decides its outcome a fixed time after the tap.
class TestOutcomeLevel : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override {
        LevelSetup::Bind(b);
        b.Field("victory", victory);
        b.Field("after", after);
        b.Field("delay", delay);
    }
    void StartSimulation() override {
        LevelSetup::StartSimulation();
        StartRoutine(IDecide());
    }
    void EndLevel(bool won) override {
        levelEnded = true;
        GameManager::Instance()->SetGamePhase(GamePhase::Simulation);
        GameManager::Instance()->EndGame(won, delay);
    }

private:
    platform::Routine IDecide() {
        co_await platform::WaitSeconds(after);
        EndLevel(victory);
    }
    bool victory = true;
    float after = 0.5f;
    float delay = 1;
};

class OutcomeFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::ComponentRegistry::Global().Add<TestOutcomeLevel>("TestOutcomeLevel");
    }
    TempDir dir;
    bool recording = false;

    TraceLines Play(const std::string& script, int level = 1) {
        std::ofstream(dir.File("input.script")) << script;
        Options o;
        o.headless = true;
        o.dataDir = dir.File("data");
        o.contentDir =
            std::string(SPEEDGAME_TEST_DIR) + "/fixtures/victory:" + SPEEDGAME_CONTENT_DIR;
        o.script = dir.File("input.script");
        o.trace = dir.File("trace.jsonl");
        o.seconds = 6;
        o.seed = 1;
        o.level = level;
        o.recording = recording;
        EXPECT_EQ(RunHeadless(o), 0);
        return ReadTrace(dir.File("trace.jsonl"));
    }
};
}  // namespace

TEST_F(OutcomeFlow, VictorySavesTheNextLevelAtOnceAndContinueStartsIt) {
    TraceLines trace = Play("0.2 tap\n3.0 tap @ContinueButton\n");
    auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], true);
    EXPECT_DOUBLE_EQ(end["t"].get<double>(), 0.7);
    // After the delay: the phase, the save of level + 1 and the popup, in that order.
    auto toEnd = Find(trace, "phase", {{"to", "EndGame"}});
    auto save = Find(trace, "save");
    auto open = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "open"}});
    ASSERT_FALSE(toEnd.is_null() || save.is_null() || open.is_null());
    EXPECT_NEAR(toEnd["t"].get<double>(), 1.7, 1e-9);
    EXPECT_EQ(save["level"], 2);
    EXPECT_EQ(save["ok"], true);
    EXPECT_EQ(save["frame"], toEnd["frame"]);
    EXPECT_EQ(open["frame"], toEnd["frame"]);
    // Continue: the popup closes and the saved level starts, waiting for a tap.
    auto close = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "close"}});
    ASSERT_FALSE(close.is_null());
    EXPECT_GE(close["t"].get<double>(), 3.0);
    auto next = Find(trace, "level", {{"level", 2}});
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(next["template"], "levels/lose");
    EXPECT_FALSE(Find(trace, "phase", {{"from", "EndGame"}, {"to", "TapToStart"}}).is_null());
}

TEST_F(OutcomeFlow, LossKeepsTheLevelAndRetryStartsItAgain) {
    TraceLines trace = Play("0.2 tap\n2.0 tap @RetryButton\n", 2);
    auto end = Find(trace, "endgame");
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["victory"], false);
    auto open = Find(trace, "popup", {{"name", "PopupLoss"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_NEAR(open["t"].get<double>(), 1.2, 1e-9);
    // No save before the run's own at the end.
    auto saves = Events(trace, "save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_DOUBLE_EQ(saves[0]["t"].get<double>(), 6.0);
    EXPECT_EQ(saves[0]["level"], 2);
    auto levels = Events(trace, "level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["level"], 2);
}

TEST_F(OutcomeFlow, ATapOutsideThePopupButtonDoesNotContinue) {
    TraceLines trace = Play("0.2 tap\n3.0 tap 5 5\n");
    EXPECT_FALSE(Find(trace, "popup", {{"op", "open"}}).is_null());
    EXPECT_TRUE(Find(trace, "popup", {{"op", "close"}}).is_null());
}

TEST_F(OutcomeFlow, AClickWithinOneFrameOnContinueStartsTheLevelButNotItsSimulation) {
    TraceLines trace = Play("0.2 tap\n3.0 down @ContinueButton\n3.0 up\n");
    auto next = Find(trace, "level", {{"level", 2}});
    ASSERT_FALSE(next.is_null());
    EXPECT_TRUE(Find(trace, "phase",
                     {{"from", "TapToStart"}, {"to", "Simulation"}, {"frame", next["frame"]}})
                    .is_null())
        << "the click that started the level was also taken as its tap";
    auto toEnd = Events(trace, "phase");
    EXPECT_EQ(toEnd.back()["to"], "TapToStart");
}

TEST_F(OutcomeFlow, ContinueAndRetryPlayTheTapSoundOnceAsThePanelCloses) {
    struct Case {
        const char* script;
        int level;
    } cases[] = {{"0.2 tap\n3.0 tap @ContinueButton\n", 1}, {"0.2 tap\n2.0 tap @RetryButton\n", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TraceLines trace = Play(c.script, c.level);
        auto close = Find(trace, "popup", {{"op", "close"}});
        ASSERT_FALSE(close.is_null());
        int taps = 0;
        for (const auto& e : Events(trace, "sound"))
            if (e["name"] == "ButtonTap" && e["op"] == "play") {
                ++taps;
                EXPECT_EQ(e["frame"], close["frame"]);
            }
        EXPECT_EQ(taps, 1);
    }
}

TEST_F(OutcomeFlow, OnlyAVictoryPlaysTheVictorySoundAndItDoesSoWhenTheLevelEnds) {
    struct Case {
        int level;
        bool victory;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.victory ? "victory" : "loss");
        TraceLines trace = Play("0.2 tap\n", c.level);
        auto end = Find(trace, "endgame");
        ASSERT_FALSE(end.is_null());
        auto sound = Find(trace, "sound", {{"name", "Victory"}, {"op", "play"}});
        if (c.victory) {
            ASSERT_FALSE(sound.is_null());
            EXPECT_EQ(sound["frame"], end["frame"]) << "before the delay, not after it";
        } else {
            EXPECT_TRUE(sound.is_null());
        }
    }
}

TEST_F(OutcomeFlow, InRecordingModeTheMusicIsSilentFromTheFirstFrame) {
    recording = true;
    TraceLines trace = Play("0.2 tap\n");
    TraceLines music;
    for (const auto& e : Events(trace, "sound"))
        if (e["name"] == "BgMusic") music.push_back(e);
    ASSERT_FALSE(music.empty()) << "the game's music source plays on start";
    EXPECT_EQ(music.back()["op"], "stop");
    EXPECT_EQ(music.back()["frame"], 0) << "silenced before the first frame";
}
