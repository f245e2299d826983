// The development keys start a level afresh at any moment of any level: E the same one, R the
// next. Whatever the old level had pending goes with it: no panel, save or cash comes later from
// its end, no panel stays open over the new level, and R moves the level number on once.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "flow/LevelSetup.h"
#include "progress/PlayerDataManager.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "support/WholeRun.h"

namespace {
// Moments of a level played by its win script, in the order they come.
enum class Moment { WaitingForTap, Introduction, Aiming, EndDelay, Panel };

const char* MomentName(Moment m) {
    switch (m) {
        case Moment::WaitingForTap:
            return "WaitingForTap";
        case Moment::Introduction:
            return "Introduction";
        case Moment::Aiming:
            return "Aiming";
        case Moment::EndDelay:
            return "EndDelay";
        case Moment::Panel:
            return "Panel";
    }
    return "";
}

struct KeyCase {
    std::string level;  // the template's name
    platform::Key key;
    Moment moment;
    friend void PrintTo(const KeyCase& c, std::ostream* out) {
        *out << c.level << (c.key == platform::Key::R ? " R " : " E ") << MomentName(c.moment);
    }
};

std::vector<KeyCase> EveryKeyAtEveryMomentOfEveryLevel() {
    std::vector<KeyCase> cases;
    for (const std::string& level : LevelNames())
        for (platform::Key key : {platform::Key::E, platform::Key::R})
            for (Moment m : {Moment::WaitingForTap, Moment::Introduction, Moment::Aiming,
                             Moment::EndDelay, Moment::Panel})
                cases.push_back({level, key, m});
    return cases;
}

class DevelopmentKeys : public LevelFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    DevelopmentKeys() : LevelFixture(LevelNumberOf(GetParam().level)) {}

    bool Traces(const std::string& text) const {
        return trace.str().find(text) != std::string::npos;
    }
    // Whether the game, as this frame left it, stands at the case's moment.
    bool AtMoment(Moment m) const {
        const GamePhase phase = Phase();
        const bool ended = LevelManager::Instance()->GetLevelSetup()->LevelEnded();
        switch (m) {
            case Moment::WaitingForTap:
                return frames == 12;
            case Moment::Introduction:
                return phase == GamePhase::Simulation && !ended;
            // A speed button held on an agent.
            case Moment::Aiming:
                return phase == GamePhase::SpeedManipulation && Traces(R"("kind":"s)");
            // The end is asked for and waits for its delay.
            case Moment::EndDelay:
                return Traces(R"("ev":"endgame")") && phase != GamePhase::EndGame;
            case Moment::Panel:
                return phase == GamePhase::EndGame;
        }
        return false;
    }
};
}  // namespace

TEST_P(DevelopmentKeys, StartALevelAfreshWithNothingOfTheOldOnePending) {
    const KeyCase& c = GetParam();
    const std::string file = WholeRun::Solution(c.level + ".win.script");
    std::ifstream in(file);
    ASSERT_TRUE(in) << "every level has a win script";
    platform::InputScript script = platform::InputScript::Parse(in, file);
    std::int64_t keyFrame = -1;
    game.SetInputFeed([&] {
        if (keyFrame < 0) return ApplyScript(script);
        if (frames == keyFrame) platform::Input::PressKey(c.key);
        if (frames == keyFrame + 1) platform::Input::ReleaseKey(c.key);
    });
    while (frames < 60 * 60 && !AtMoment(c.moment)) {
        if (c.moment == Moment::Introduction && Phase() == GamePhase::SpeedManipulation)
            GTEST_SKIP() << "the level hands the aim over on its tap";
        Frame();
    }
    ASSERT_TRUE(AtMoment(c.moment)) << "the win script never reached the moment";
    const int expectedLevel = GameManager::Instance()->Level() + (c.key == platform::Key::R);
    const auto cash = PlayerDataManager::GetPlayerData().Cash();
    keyFrame = frames;
    // Longer than any level's end delay, so that an old end left pending would have shown.
    Seconds(4);

    TraceLines after;
    for (const auto& e : Traced())
        if (e["frame"].get<std::int64_t>() >= keyFrame) after.push_back(e);
    const TraceLines levels = Events(after, "level");
    ASSERT_EQ(levels.size(), 1u) << "one level started, once";
    EXPECT_EQ(levels[0]["level"], expectedLevel);
    EXPECT_EQ(GameManager::Instance()->Level(), expectedLevel);
    for (const char* ev : {"endgame", "save"})
        EXPECT_EQ(Count(after, ev), 0) << "the old level's end went on: " << ev;
    // A reward paid before the key may still fly into the counter, but nothing more is paid.
    EXPECT_EQ(PlayerDataManager::GetPlayerData().Cash(), cash);
    for (const auto& count : Events(after, "cash")) EXPECT_LE(count["target"], cash);
    EXPECT_EQ(Count(after, "phase", {{"to", "EndGame"}}), 0);
    EXPECT_EQ(Phase(), GamePhase::TapToStart);
    EXPECT_FALSE(LevelManager::Instance()->GetLevelSetup()->LevelEnded());

    // The panels open at the end: the new level's own only (red light opens one until its tap).
    std::set<std::string> open;
    for (const auto& e : Events(Traced(), "popup")) {
        if (e["op"] == "open")
            open.insert(e["name"].get<std::string>());
        else
            open.erase(e["name"].get<std::string>());
    }
    std::set<std::string> expected;
    if (levels[0]["template"] == "levels/redlight") expected.insert("PopupSquidGameSaveHim");
    EXPECT_EQ(open, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, DevelopmentKeys,
                         ::testing::ValuesIn(EveryKeyAtEveryMomentOfEveryLevel()),
                         [](const ::testing::TestParamInfo<KeyCase>& c) {
                             return c.param.level +
                                    (c.param.key == platform::Key::R ? "_R_" : "_E_") +
                                    MomentName(c.param.moment);
                         });
