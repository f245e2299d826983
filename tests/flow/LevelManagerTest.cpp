/*
 * Checks how LevelManager turns a level number into a level and how it replaces the level that is
 * there. The parameterized test starts a game at each listed number and compares the name of the
 * built root with the expected template. The other tests cover the timing of the replacement,
 * where old objects live on until the frame ends, and a game whose template list is empty.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/input/Input.h"
#include "progress/PlayerDataManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {
const std::string kContent =
    std::string(SPEEDGAME_TEST_DIR) + "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;

// One case: the level number asked for and the name of the root object it must produce.
struct Pick {
    int level;
    const char* root;
};
}  // namespace

class LevelChoice : public ::testing::TestWithParam<Pick> {};

TEST_P(LevelChoice, AnyLevelNumberPicksATemplateInTheCycle) {
    TempDir dir;
    Game game({.contentDir = kContent,
               .dataDir = dir.Path().string(),
               .level = GetParam().level,
               .seed = 1});
    LevelSetup* setup = LevelManager::Instance()->GetLevelSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->Name(), GetParam().root);
}

// With two templates, odd numbers give the first and even ones the second, also at and below zero:
// 0 is one step before 1 and so wraps to the second, -1 to the first. INT_MAX is odd and INT_MIN
// even. For INT_MIN, level - 1 does not fit an int, so the limit itself is worth a case.
INSTANTIATE_TEST_SUITE_P(Levels, LevelChoice,
                         ::testing::Values(Pick{1, "Level-first"}, Pick{2, "Level-second"},
                                           Pick{3, "Level-first"}, Pick{0, "Level-second"},
                                           Pick{-1, "Level-first"}, Pick{INT_MAX, "Level-first"},
                                           Pick{INT_MIN, "Level-second"}));

TEST(LevelManager, InitLevelDestroysEverythingUnderTheWorldNodeAtTheEndOfTheFrame) {
    TempDir dir;
    Game game({.contentDir = kContent, .dataDir = dir.Path().string(), .level = 1, .seed = 1});
    platform::SceneObject* worldNode = LevelManager::Instance()->WorldspaceTransf();
    platform::SceneObject& stray = game.GetWorld().CreateObject("Stray", worldNode);
    platform::Ref<platform::SceneObject> strayRef(&stray);
    platform::Ref<LevelSetup> old(LevelManager::Instance()->GetLevelSetup());
    LevelManager::Instance()->InitLevel(2);
    EXPECT_TRUE(old) << "the old level lives until the end of the frame";
    // The three children are the old level, the stray object and the level just made. Destruction
    // waits for the end of the frame, after which only the last remains.
    EXPECT_EQ(worldNode->GetTransform().ChildCount(), 3);
    game.RunFrame(1.0f / 60);
    EXPECT_FALSE(old);
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(worldNode->GetTransform().ChildCount(), 1);
}

TEST(LevelManager, AnEmptyTemplateListLogsAndTheGameKeepsRunning) {
    TempDir dir;
    LogCapture log;
    Game game(
        {.contentDir = std::string(SPEEDGAME_TEST_DIR) + "/fixtures/empty:" + SPEEDGAME_CONTENT_DIR,
         .dataDir = dir.Path().string(),
         .level = 1,
         .seed = 1});
    EXPECT_TRUE(log.Contains("the list of level templates is empty"));
    EXPECT_EQ(LevelManager::Instance()->GetLevelSetup(), nullptr);
    // Even without a level the tap is taken: it is logged as starting nothing, yet the phase still
    // moves on to Simulation.
    game.SetInputFeed([] { platform::Input::PressPointer({10, 10}); });
    game.RunFrame(1.0f / 60);
    EXPECT_TRUE(log.Contains("The tap starts nothing"));
    EXPECT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::Simulation);
}
