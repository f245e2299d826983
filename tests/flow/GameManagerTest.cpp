/*
 * Builds a whole Game on the fixtures' content and checks how GameManager's phase and level number
 * steer the joystick, the speed buttons and the on-screen prompts. Most tests call GameManager
 * directly and read the result at once. Those that depend on input or on a delay also run frames
 * of 1/60 s, with an input feed pressing and releasing. The managers are reached through static
 * instances, so a Game must exist before one is asked for. The start-up log and recording mode are
 * tested without the fixture, since both are settled while the Game is being made.
 */
#include <gtest/gtest.h>

#include <limits>

#include "aiming/Joystick.h"
#include "aiming/SpeedMaster.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/io/PublisherKit.h"
#include "progress/PlayerDataManager.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using platform::SceneObject;

namespace {
const std::string kContent =
    std::string(SPEEDGAME_TEST_DIR) + "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;

class GameManagerTest : public ::testing::Test {
protected:
    // The order of these members matters: the folder must exist before the game opens it and
    // outlive the game, and GameManager::Instance() can be dereferenced only once the game is
    // made.
    TempDir dir;
    Game game{{.contentDir = kContent, .dataDir = dir.Path().string(), .level = 1, .seed = 1}};
    GameManager& gm = *GameManager::Instance();

    // Finds hidden objects as well as shown ones, which the checks for an inactive prompt rely on.
    // The path must exist: the expectation names a wrong one but does not stop the call.
    SceneObject& UI(const std::string& path) {
        auto* canvas = game.GetWorld().Roots().front()->GetTransform().Find("Canvas/" + path);
        EXPECT_NE(canvas, nullptr) << path;
        return canvas->Owner();
    }
    // Asks for the level set-up on each call, so after a StartLevel it gives an agent of the level
    // now in play. The index is not checked.
    SpeedAgent& Agent(int i) {
        return *LevelManager::Instance()->GetLevelSetup()->SpeedAgents()[i].Get();
    }
    // Puts the game in the aiming state: phase, a pressed joystick, shown buttons.
    void Aim() {
        gm.SetGamePhase(GamePhase::SpeedManipulation);
        Joystick::Instance()->Press({100, 100});
        SpeedMaster::Instance()->HighlightAgent(&Agent(0));
    }
};
}  // namespace

TEST_F(GameManagerTest, StartsAtLevelOneWaitingForTheTapWithThePromptShown) {
    EXPECT_EQ(gm.GetGamePhase(), GamePhase::TapToStart);
    EXPECT_EQ(gm.Level(), 1);
    EXPECT_TRUE(UI("TapToStart").ActiveSelf());
    EXPECT_FALSE(UI("TapToContinue").ActiveSelf());
}

// The counterpart of the next test: a repeated phase is not a change, so a player in the middle of
// aiming keeps the joystick and buttons.
TEST_F(GameManagerTest, SettingTheSamePhaseAgainReleasesNothing) {
    Aim();
    gm.SetGamePhase(GamePhase::SpeedManipulation);
    EXPECT_TRUE(Joystick::Instance()->Pressed());
    EXPECT_TRUE(UI("SpeedButtons").ActiveSelf());
}

TEST_F(GameManagerTest, LeavingAimingReleasesTheJoystickAndHidesTheButtons) {
    for (GamePhase next : {GamePhase::Simulation, GamePhase::EndGame, GamePhase::TapToStart}) {
        // Aims afresh on each pass, because the pass before left the aiming phase. The assertion
        // below proves the joystick was shown, without which finding it hidden would prove
        // nothing.
        Aim();
        ASSERT_TRUE(UI("Joystick").ActiveSelf());
        gm.SetGamePhase(next);
        EXPECT_FALSE(Joystick::Instance()->Pressed()) << GamePhaseName(next);
        EXPECT_FALSE(UI("Joystick").ActiveSelf());
        EXPECT_FALSE(UI("SpeedButtons").ActiveSelf());
    }
}

TEST_F(GameManagerTest, RestartDuringAimingReleasesBeforeTheNewLevelIsMade) {
    Aim();
    gm.StartLevel();
    EXPECT_EQ(gm.GetGamePhase(), GamePhase::TapToStart);
    EXPECT_FALSE(UI("SpeedButtons").ActiveSelf());
    // No frame has run since StartLevel, so the focus is dropped within the call itself and does
    // not stay on an agent of the level before.
    EXPECT_EQ(SpeedMaster::Instance()->FocusAgent(), nullptr);
}

TEST_F(GameManagerTest, APointerPressOutsideTapToStartStartsNothing) {
    bool press = false;
    // The feed reads `press` by reference, so each RunFrame below sees the value set just before
    // it. The frame with the pointer released makes the next phase's press a new one.
    game.SetInputFeed([&] {
        if (press)
            platform::Input::PressPointer({300, 300});
        else
            platform::Input::ReleasePointer();
    });
    for (GamePhase phase :
         {GamePhase::Simulation, GamePhase::SpeedManipulation, GamePhase::EndGame}) {
        gm.SetGamePhase(phase);
        // A marker for the check below: in the Simulation pass the phase alone could not tell
        // whether a start had happened.
        Agent(0).SetSpeed(0.5f);
        press = true;
        game.RunFrame(1.0f / 60);
        press = false;
        game.RunFrame(1.0f / 60);
        EXPECT_EQ(gm.GetGamePhase(), phase);
        EXPECT_FLOAT_EQ(Agent(0).Speed(), 0.5f) << "StartSimulation was not called";
    }
}

TEST_F(GameManagerTest, ScreenshotNamesHaveTwoDigitsAtLeast) {
    EXPECT_EQ(GameManager::ScreenshotName(1), "Capture01.png");
    EXPECT_EQ(GameManager::ScreenshotName(9), "Capture09.png");
    EXPECT_EQ(GameManager::ScreenshotName(10), "Capture10.png");
    EXPECT_EQ(GameManager::ScreenshotName(100), "Capture100.png");
}

TEST_F(GameManagerTest, EachEndGameCallRunsItsOwnEndAndALevelStartedDuringTheWaitEndsThem) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "a level started during the wait" : "no start");
        // The first pass ends at level 3, so the second must be put back to 1.
        gm.SetLevel(1);
        gm.StartLevel();
        gm.SetGamePhase(GamePhase::Simulation);
        gm.EndGame(true, 0.5f);
        gm.EndGame(true, 0.5f);
        if (restart) gm.StartLevel();
        // 40 frames are about 0.67 s, past the 0.5 s delay of both ends. Left alone, each end adds
        // one: 1 + 1 + 1 = 3. With a restart neither runs, and the level stays 1.
        for (int i = 0; i < 40; ++i) game.RunFrame(1.0f / 60);
        EXPECT_EQ(gm.GetGamePhase(), restart ? GamePhase::TapToStart : GamePhase::EndGame);
        EXPECT_EQ(gm.Level(), restart ? 1 : 3) << "each end left to run adds one";
    }
}

TEST_F(GameManagerTest, WithoutRecordingModeTheListedGroupsStayVisible) {
    EXPECT_FALSE(gm.IsInRecordingMode());
    EXPECT_FLOAT_EQ(UI("TapToStart").GetComponent<platform::CanvasGroup>()->alpha, 1);
}

TEST(GameStart, SetsThePublisherKitUpOnceBeforeLoadingTheRecord) {
    TempDir dir;
    // Must be listening before the Game is made, since the lines checked are the first two logged
    // during its construction. Their order shows that the kit comes before the record, which an
    // empty data folder lacks.
    LogCapture log;
    // The count is kept for the whole process and other tests make games too, so only the
    // difference counts.
    int before = platform::PublisherKit::SetupCount();
    Game game({.contentDir = kContent, .dataDir = dir.Path().string(), .level = 1, .seed = 1});
    EXPECT_EQ(platform::PublisherKit::SetupCount(), before + 1);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("Publisher kit"), std::string::npos);
    EXPECT_NE(log.lines[1].find("Save file not found in "), std::string::npos);
}

TEST(GameManagerRecording, RecordingModeMakesTheListedGroupsTransparent) {
    TempDir dir;
    // These values go by position in Game::Config; the `true` after width and height is recording
    // mode, which the designated initialisers elsewhere leave at its default.
    Game recorded({kContent, dir.Path().string(), 720, 1280, true, 1, 1});
    EXPECT_TRUE(GameManager::Instance()->IsInRecordingMode());
    auto* prompt = recorded.GetWorld().Roots().front()->GetTransform().Find("Canvas/TapToStart");
    EXPECT_FLOAT_EQ(prompt->Owner().GetComponent<platform::CanvasGroup>()->alpha, 0);
}

TEST_F(GameManagerTest, TheNextLevelKeyStaysAtTheIntegerLimitAndStillPicksALevel) {
    // One more than this would overflow a signed int, so the key has to leave the number as it is
    // and still find a template for it.
    gm.SetLevel(std::numeric_limits<int>::max());
    bool press = true;
    game.SetInputFeed([&] {
        if (press)
            platform::Input::PressKey(platform::Key::R);
        else
            platform::Input::ReleaseKey(platform::Key::R);
    });
    game.RunFrame(1.0f / 60);
    EXPECT_EQ(gm.Level(), std::numeric_limits<int>::max());
    EXPECT_NE(LevelManager::Instance()->GetLevelSetup(), nullptr);
    // Lets the key go before the test ends, since Input is static and does not belong to this
    // Game.
    press = false;
    game.RunFrame(1.0f / 60);
}
