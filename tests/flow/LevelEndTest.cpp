// A level's life in its base: the hand-over to the player, the end decided once and the finish
// that asks the game manager for the panel once, with the outcome the end decided.
#include <gtest/gtest.h>

#include <vector>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {
const std::string kContent =
    std::string(SPEEDGAME_TEST_DIR) + "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;

// Records each reaction to its end and the phase it found; finishes when told to.
class RecordingLevel : public LevelSetup {
public:
    using LevelSetup::BeginAiming;
    using LevelSetup::Finish;
    struct Reaction {
        bool victory;
        GamePhase phase;
    };
    std::vector<Reaction> reactions;

protected:
    void EndLevel(bool victory) override {
        reactions.push_back({victory, GameManager::Instance()->GetGamePhase()});
    }
};

class LevelEnd : public ::testing::Test {
protected:
    TempDir dir;
    Game game{{.contentDir = kContent, .dataDir = dir.Path().string(), .level = 1, .seed = 1}};
    GameManager& gm = *GameManager::Instance();
    RecordingLevel& level =
        *game.GetWorld().CreateObject("Recording").AddComponent<RecordingLevel>();

    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.RunFrame(1.0f / 60);
    }
};
}  // namespace

TEST_F(LevelEnd, TheFirstEndDecidesAndReactsInSimulationAndLaterOnesDoNothing) {
    gm.SetGamePhase(GamePhase::Simulation);
    level.BeginAiming();
    ASSERT_EQ(gm.GetGamePhase(), GamePhase::SpeedManipulation);
    EXPECT_FALSE(level.LevelEnded());
    level.End(true);
    level.End(false);
    level.End(true);
    ASSERT_EQ(level.reactions.size(), 1u);
    EXPECT_TRUE(level.reactions[0].victory);
    EXPECT_EQ(level.reactions[0].phase, GamePhase::Simulation) << "the aim is given back first";
    EXPECT_TRUE(level.LevelEnded());
    EXPECT_TRUE(level.Victory());
}

TEST_F(LevelEnd, AHandOverAfterTheEndLeavesTheAimClosed) {
    gm.SetGamePhase(GamePhase::Simulation);
    level.End(false);
    level.BeginAiming();
    EXPECT_EQ(gm.GetGamePhase(), GamePhase::Simulation);
}

TEST_F(LevelEnd, FinishAsksForTheDecidedEndOnceAndNotBeforeIt) {
    LogCapture log;
    gm.SetGamePhase(GamePhase::Simulation);
    level.Finish(0.5f);
    EXPECT_TRUE(log.Contains("finished before its end"));
    Seconds(1);
    EXPECT_EQ(gm.GetGamePhase(), GamePhase::Simulation) << "nothing was decided";

    level.End(true);
    level.Finish(0.5f);
    level.Finish(0.5f);
    EXPECT_TRUE(log.Contains("finished twice"));
    Seconds(1);
    EXPECT_EQ(gm.GetGamePhase(), GamePhase::EndGame);
    EXPECT_EQ(gm.Level(), 2) << "one victory: the level number moved on once";
}
