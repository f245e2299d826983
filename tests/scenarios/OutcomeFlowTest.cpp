// The end of a level through the headless runner: victory saves the next level at once and opens
// the victory popup whose Continue starts it; a loss opens the loss popup whose Retry restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Text.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "ui/PopupManager.h"
#include "ui/PopupVictory.h"

namespace {
// A level that decides its outcome a fixed time after the tap.
class TestOutcomeLevel : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override {
        LevelSetup::Bind(b);
        b.Field("victory", victory);
        b.Field("after", after);
        b.Field("delay", delay);
        b.Field("waitsForTap", waitsForTap);
    }
    void StartSimulation() override {
        LevelSetup::StartSimulation();
        StartRoutine(IDecide());
    }

protected:
    void EndLevel(bool /*won*/) override { Finish(delay); }

private:
    platform::Routine IDecide() {
        if (waitsForTap) {
            co_await platform::NextFrame();  // past the tap that started the level
            co_await StartRoutine(IWaitForTap());
        }
        co_await platform::WaitSeconds(after);
        End(victory);
    }
    bool victory = true;
    bool waitsForTap = false;
    float after = 0.5f;
    float delay = 1;
};

class OutcomeFlow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The registration has to come before any run, because the fixture's level content names
        // this component by its type string.
        platform::ComponentRegistry::Global().Add<TestOutcomeLevel>("TestOutcomeLevel");
    }
    TempDir dir;
    bool recording = false;
    bool overlay = false;  // content of dir/content over the fixture's

    // A save file holding this much cash (and level 1) before the run.
    void SaveCash(std::int32_t cash) {
        PlayerData record;
        record.SetCash(cash);
        WriteSaveFile(dir.File("data/player.kvel"), record);
    }
    // Runs the fixture's winning level with these values of the cash reward.
    void Reward(const std::string& fields) {
        Managers(
            R"({ "type": "LevelManager", "levelSetupTemplates": [ { "asset": "levels/win" } ] },
                   { "type": "CashReward", )" +
            fields + " }");
    }
    // The main scene's managers with these components over the fixture's.
    void Managers(const std::string& components) {
        overlay = true;
        std::filesystem::create_directories(dir.File("content"));
        std::ofstream(dir.File("content/main.scene.json"))
            << R"({ "objects": [ { "prefab": "scene/game", "overrides": { "Managers": {
                 "components": [ )"
            << components << " ] } } } ] }";
    }
    std::string Content() const {
        return (overlay ? dir.File("content") + ":" : std::string()) + SPEEDGAME_TEST_DIR +
               "/fixtures/victory:" + SPEEDGAME_CONTENT_DIR;
    }
    std::int32_t SavedCash() {
        auto record = ReadSaveFile(dir.File("data/player.kvel"));
        EXPECT_TRUE(record.has_value());
        return record ? record->Cash() : -1;
    }

    // level: the run's --level, none for the saved one.
    TraceLines Play(const std::string& script, std::optional<int> level = 1) {
        std::ofstream(dir.File("input.script")) << script;
        Options o;
        o.headless = true;
        o.dataDir = dir.File("data");
        o.contentDir = Content();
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
    EXPECT_DOUBLE_EQ(TimeOf(end), 0.7);
    // After the delay: the phase, the save of level + 1 and the popup, in that order.
    auto toEnd = Find(trace, "phase", {{"to", "EndGame"}});
    auto save = Find(trace, "save");
    auto open = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "open"}});
    ASSERT_FALSE(toEnd.is_null() || save.is_null() || open.is_null());
    // The level is decided at 0.7 and its delay is 1, so the phase changes at 1.7.
    EXPECT_NEAR(TimeOf(toEnd), 1.7, 1e-9);
    EXPECT_EQ(save["level"], 2);
    EXPECT_EQ(save["ok"], true);
    // Equal frames show that progress is stored as the popup opens and doesn't depend on the
    // player pressing Continue.
    EXPECT_EQ(save["frame"], toEnd["frame"]);
    EXPECT_EQ(open["frame"], toEnd["frame"]);
    // Continue: the popup closes and the saved level starts, waiting for a tap.
    auto close = Find(trace, "popup", {{"name", "PopupVictory"}, {"op", "close"}});
    ASSERT_FALSE(close.is_null());
    EXPECT_GE(TimeOf(close), 3.0);
    auto next = Find(trace, "level", {{"level", 2}});
    ASSERT_FALSE(next.is_null());
    // The fixture's second level is the losing one, which is why the loss tests start their run at
    // level 2.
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
    EXPECT_NEAR(TimeOf(open), 1.2, 1e-9);
    // No save before the run's own at the end, and it keeps the level the record held: the run
    // chose level 2 to try it, not to be saved there.
    auto saves = Events(trace, "save");
    // A single save proves that neither the loss nor Retry wrote one, since the run's closing save
    // accounts for it.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_DOUBLE_EQ(TimeOf(saves[0]), 6.0);
    EXPECT_EQ(saves[0]["level"], 1);
    auto levels = Events(trace, "level");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1]["level"], 2);
}

TEST_F(OutcomeFlow, ATapOutsideThePopupButtonDoesNotContinue) {
    TraceLines trace = Play("0.2 tap\n3.0 tap 5 5\n");
    // Without this check the next one would also pass if no popup had ever opened.
    EXPECT_FALSE(Find(trace, "popup", {{"op", "open"}}).is_null());
    EXPECT_TRUE(Find(trace, "popup", {{"op", "close"}}).is_null());
}

TEST_F(OutcomeFlow, AClickWithinOneFrameOnContinueStartsTheLevelButNotItsSimulation) {
    // Press and release carry the same time, so both fall into one frame. The new level must not
    // read that same click as the tap that starts its simulation.
    TraceLines trace = Play("0.2 tap\n3.0 down @ContinueButton\n3.0 up\n");
    auto next = Find(trace, "level", {{"level", 2}});
    ASSERT_FALSE(next.is_null());
    EXPECT_TRUE(Find(trace, "phase",
                     {{"from", "TapToStart"}, {"to", "Simulation"}, {"frame", next["frame"]}})
                    .is_null())
        << "the click that started the level was also taken as its tap";
    auto toEnd = Events(trace, "phase");
    // The last phase of the whole run still waits for a tap, so the click didn't take effect in a
    // later frame either.
    EXPECT_EQ(toEnd.back()["to"], "TapToStart");
}

TEST_F(OutcomeFlow, ContinueAndRetryPlayTheTapSoundOnceAsThePanelCloses) {
    struct Case {
        const char* script;
        // Retry can be tapped at 2.0 because the loss popup opens at 1.2; the victory popup opens
        // at 1.7, ahead of the tap at 3.0.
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
        // The count covers the whole run, so it also shows that the opening tap at 0.2 makes no
        // such sound.
        EXPECT_EQ(taps, 1);
    }
}

// A run may play any level (--level); the record it saves never goes below the level the
// player had reached: until play moves on from the chosen level the record keeps its own, after
// that the higher of the two. Odd levels of the fixture win at once, even ones lose.
TEST_F(OutcomeFlow, ARunOfAChosenLevelNeverLowersTheSavedLevel) {
    struct Case {
        const char* what;
        std::int32_t saved;
        int chosen;
        const char* script;
        std::int32_t kept;  // by every save of the run
    };
    const Case cases[] = {
        {"an earlier level won", 5, 1, "0.2 tap\n", 5},
        {"an earlier level won twice", 5, 1, "0.2 tap\n3.0 tap @ContinueButton\n", 5},
        {"a later level won", 2, 3, "0.2 tap\n", 4},
        {"the saved level won", 7, 7, "0.2 tap\n", 8},
        {"a later level tried, not won", 3, 5, "", 3},
        {"a later level lost", 3, 6, "0.2 tap\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.File("data"));
        PlayerData record;
        record.level = c.saved;
        WriteSaveFile(dir.File("data/player.kvel"), record);
        TraceLines trace = Play(c.script, c.chosen);
        auto saves = Events(trace, "save");
        ASSERT_FALSE(saves.empty());
        for (const auto& save : saves) EXPECT_EQ(save["level"], c.kept);
        auto saved = ReadSaveFile(dir.File("data/player.kvel"));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->level, c.kept);
    }
}

// A victory on the last level number keeps it: the number never wraps to one below 1.
TEST_F(OutcomeFlow, AVictoryOnTheLastLevelNumberKeepsIt) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    PlayerData record;
    record.level = kMax;  // odd: the winning template
    WriteSaveFile(dir.File("data/player.kvel"), record);
    TraceLines trace = Play("0.2 tap\n", std::nullopt);
    ASSERT_FALSE(Find(trace, "endgame", {{"victory", true}}).is_null());
    for (const auto& save : Events(trace, "save")) EXPECT_EQ(save["level"], kMax);
    EXPECT_EQ(ReadSaveFile(dir.File("data/player.kvel"))->level, kMax);
}

// The last guard: a level still undecided after its bound of play ends as a loss, with a
// content fault in the log; a wait for the player's tap is no play and does not count.
TEST_F(OutcomeFlow, ALevelStillUndecidedAfterItsBoundOfPlayEndsAsALossWithAContentFault) {
    struct Case {
        const char* what;
        const char* fields;
        const char* script;
        bool victory;
        double endsAt;
        bool fault;
    } cases[] = {
        {"undecided", R"("after": 100, "playLimit": 2)", "0.2 tap\n", false, 2.2, true},
        {"deciding in time", R"("after": 1.5, "playLimit": 2)", "0.2 tap\n", true, 1.7, false},
        {"waiting long for a tap, then deciding in time",
         R"("after": 1.5, "playLimit": 2, "waitsForTap": true)", "0.2 tap\n4.0 tap\n", true, 5.5,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        overlay = true;
        std::filesystem::create_directories(dir.File("content/levels"));
        std::ofstream(dir.File("content/levels/win.json"))
            << R"({ "name": "Win", "components": [ { "type": "TestOutcomeLevel",
                 "player": { "ref": "Player" }, "delay": 1, )"
            << c.fields << R"( } ], "children": [ { "name": "Player",
                 "components": [ { "type": "Player" }, { "type": "Camera" } ] } ] })";
        TraceLines trace = Play(c.script);
        auto end = Find(trace, "endgame");
        ASSERT_FALSE(end.is_null());
        EXPECT_EQ(end["victory"], c.victory);
        EXPECT_NEAR(TimeOf(end), c.endsAt, 0.02);
        bool fault = false;
        for (const auto& log : Events(trace, "log"))
            fault = fault || (log["level"] == "error" &&
                              log["msg"].get<std::string>().find(
                                  "TestOutcomeLevel on 'Win': field 'playLimit' the level is "
                                  "still undecided after 2 s of play") != std::string::npos);
        EXPECT_EQ(fault, c.fault);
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
    // Checking the last music event rules out a later restart: the source may play on start, but
    // nothing follows the stop in frame 0.
    EXPECT_EQ(music.back()["op"], "stop");
    EXPECT_EQ(music.back()["frame"], 0) << "silenced before the first frame";
}

TEST_F(OutcomeFlow, AVictoryPaysItsCashIntoTheSaveOfTheNextLevelAndTheCounterCountsItUp) {
    SaveCash(120);
    TraceLines trace = Play("0.2 tap\n");
    auto saves = Events(trace, "save");
    ASSERT_EQ(saves.size(), 2u) << "the victory's save and the run's own, no other";
    EXPECT_EQ(saves[0]["level"], 2);
    EXPECT_EQ(saves[0]["cash"], 170) << "the reward of 50 goes into the same save";
    // The closing save repeats 170, so the reward is paid once and not again at the end of the
    // run.
    EXPECT_EQ(saves[1]["cash"], 170);
    EXPECT_EQ(SavedCash(), 170);
    // The counter starts from the saved cash and heads up in one share per arriving icon.
    auto counts = Events(trace, "cash");
    ASSERT_GE(counts.size(), 2u);
    EXPECT_EQ(counts.front()["target"], 120);
    EXPECT_EQ(counts.back()["target"], 170);
    for (std::size_t i = 1; i < counts.size(); ++i) {
        EXPECT_GT(counts[i]["target"].get<int>(), counts[i - 1]["target"].get<int>());
        // The victory's save falls at 1.7, so no icon may raise the counter before 3.7. The loop
        // starts at 1 because the first event is the counter's starting value.
        EXPECT_GT(TimeOf(counts[i]), TimeOf(saves[0]) + 2.0) << "each after its icon's flight";
    }
}

TEST_F(OutcomeFlow, ALossAndTheRestartAndNextLevelKeysLeaveTheCashAlone) {
    for (const char* script : {"0.2 tap\n", "0.2 key R\n1.0 key E\n"}) {
        SCOPED_TRACE(script);
        // The cash is written afresh for each script, so the second run doesn't depend on what the
        // first one saved.
        SaveCash(120);
        TraceLines trace = Play(script, 2);
        for (const auto& save : Events(trace, "save")) EXPECT_EQ(save["cash"], 120);
        for (const auto& count : Events(trace, "cash")) EXPECT_EQ(count["target"], 120);
        EXPECT_EQ(SavedCash(), 120);
    }
}

TEST_F(OutcomeFlow, ARewardOfNothingSwitchesThePaymentAndItsFlightOff) {
    Reward(R"("cashPerLevel": 0)");
    TraceLines trace = Play("0.2 tap\n");
    auto save = Find(trace, "save", {{"level", 2}});
    ASSERT_FALSE(save.is_null());
    EXPECT_EQ(save["cash"], 0);
    // The run still wins and saves level 2, but the counter's target never moves from its starting
    // value.
    EXPECT_EQ(Events(trace, "cash").size(), 1u) << "only the counter's start";
}

TEST_F(OutcomeFlow, AtTheTopOfTheRangeTheCashStaysAtItsLimitAndOnlyWhatWasPaidFlies) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Reward(R"("cashPerLevel": 7, "icons": 10)");
    // Only 3 of the 7 units fit below the limit. Ten icons are configured, yet three fly with one
    // unit each, giving targets kMax - 3, kMax - 2, kMax - 1 and kMax: four counter events.
    SaveCash(kMax - 3);
    TraceLines trace = Play("0.2 tap\n");
    EXPECT_EQ(Find(trace, "save", {{"level", 2}})["cash"], kMax);
    EXPECT_EQ(SavedCash(), kMax);
    auto counts = Events(trace, "cash");
    ASSERT_EQ(counts.size(), 4u) << "the start, then one icon for each unit paid";
    EXPECT_EQ(counts.back()["target"], kMax);
}

TEST_F(OutcomeFlow, TheVictoryPanelOfALapsLastLevelSaysTheNextLapBeginsAndWhetherItIsHarder) {
    // Two winning templates, the first a little different in lap 2 only.
    Managers(R"({ "type": "LevelManager",
                  "levelSetupTemplates": [ { "asset": "levels/win" }, { "asset": "levels/win" } ],
                  "laps": [ { "template": "levels/win", "values": [
                    { "component": "TestOutcomeLevel", "field": "after", "perLap": [1] } ] } ] })");
    Game game({.contentDir = Content(), .dataDir = dir.File("data"), .level = 2, .seed = 1});
    // Levels 2, 3 and 4 won in turn: each panel is open at 2.5 s of its 3 s.
    std::istringstream text(
        "0.2 tap\n3.0 tap @ContinueButton\n3.2 tap\n6.0 tap @ContinueButton\n6.2 tap\n");
    platform::InputScript script = platform::InputScript::Parse(text, "test");
    double t = 0;
    game.SetInputFeed([&] {
        script.Apply(t,
                     [&](const std::string& name) { return game.Interface().ElementCentre(name); });
    });
    auto until = [&](double end) {
        for (; t < end - 1e-9; t += 1.0 / 60) game.RunFrame(1.0f / 60);
    };
    auto line = [&] {
        PopupVictory* panel = PopupManager::Instance()->GetPopup<PopupVictory>();
        EXPECT_TRUE(panel && panel->IsShowing());
        return panel ? panel->GetTransform()
                           .Find("Panel/LapLine")
                           ->Owner()
                           .GetComponent<platform::Text>()
                           ->text
                     : std::string("no panel");
    };
    for (const auto& [at, expected] :
         {std::pair{2.5, "LAP 2 BEGINS: A LITTLE HARDER"}, {5.5, ""}, {8.5, "LAP 3 BEGINS"}}) {
        until(at);
        EXPECT_EQ(line(), expected)
            << "at " << at << " s, after level " << GameManager::Instance()->Level() - 1;
    }
}
