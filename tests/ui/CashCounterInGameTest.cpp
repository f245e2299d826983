// The cash counter as the game's interface has it: it shows the saved cash when the game
// starts, slides out a few seconds later, and recording mode keeps it and the reward unseen.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/Canvas.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "ui/CashUI.h"

namespace {
// Builds a whole game on a temporary data directory and reads the counter back from its canvas
// objects: state, text, place and opacity. A save has to be in that directory before the game is
// built on it. One test steps the game through about four seconds; the other checks recording mode
// with no frame run.
class CashCounterInGame : public ::testing::Test {
protected:
    TempDir dir;
};
}  // namespace

TEST_F(CashCounterInGame, ShowsTheSavedCashAtTheStartThenSlidesOut) {
    PlayerData saved;
    saved.SetCash(1234);
    WriteSaveFile(dir.File("player.kvel"), saved);
    Game game({.contentDir = SPEEDGAME_CONTENT_DIR, .dataDir = dir.Path().string(), .seed = 1});
    game.RunFrame(1.0f / 60);
    auto* counter = CanvasObject(game, "CashCounter").GetComponent<CashUI>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown);
    EXPECT_EQ(CanvasObject(game, "CashCounter/Amount").GetComponent<platform::Text>()->text,
              "1234");
    const platform::ScreenRect shown =
        CanvasObject(game, "CashCounter").GetComponent<platform::RectTransform>()->GetScreenRect();
    // The left edge has to lie left of 620, so more than 100 units separate it from the right edge
    // at 720.
    EXPECT_LT(shown.min.x, 720 - 100) << "the number's room is on the screen";
    // 240 frames of 1/60 s make 4 s, by which time the slide has to be over: the state below is
    // Hidden, not one in between.
    for (int i = 0; i < 60 * 4; ++i) game.RunFrame(1.0f / 60);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Hidden);
    EXPECT_GE(CanvasObject(game, "CashCounter")
                  .GetComponent<platform::RectTransform>()
                  ->GetScreenRect()
                  .min.x,
              720)
        << "beyond the right edge";
}

TEST_F(CashCounterInGame, RecordingModeHidesTheCounterTheFlyingIconsAndTheRewardBadge) {
    Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
               .dataDir = dir.Path().string(),
               .recording = true,
               .seed = 1});
    for (const char* path :
         {"CashCounter", "FlyingResources", "Panels/PopupVictory/Panel/Reward"}) {
        SCOPED_TRACE(path);
        EXPECT_FLOAT_EQ(CanvasObject(game, path).GetComponent<platform::CanvasGroup>()->alpha, 0);
    }
}
