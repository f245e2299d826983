// The level number at the top of the screen: it shows the level that starts, between the
// settings button and the cash counter and clear of both on every screen shape, and recording
// mode hides it.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Canvas.h"
#include "support/TempDir.h"

namespace {
// Finds the level label and its neighbours by path on the canvas of a running game and compares
// their screen rectangles. The two helpers serve both the plain tests and the one run for each
// screen shape. Each test builds its own game on its own data directory, and the starting level,
// where it matters, is given in the game's options.
class LevelNumber : public ::testing::Test {
protected:
    TempDir dir;
    static std::string Label(Game& game) {
        return CanvasObject(game, "LevelNumber/Label").GetComponent<platform::Text>()->text;
    }
    static platform::ScreenRect Rect(Game& game, const std::string& path) {
        return CanvasObject(game, path).GetComponent<platform::RectTransform>()->GetScreenRect();
    }
};

struct Shape {
    int width, height;
};
// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class LevelNumberOnScreen : public LevelNumber, public ::testing::WithParamInterface<Shape> {};
}  // namespace

TEST_P(LevelNumberOnScreen, SitsAtTheTopBetweenTheSettingsButtonAndTheCashCounter) {
    const Shape s = GetParam();
    Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
               .dataDir = dir.Path().string(),
               .width = s.width,
               .height = s.height,
               .level = 7,
               .seed = 1});
    game.RunFrame(1.0f / 60);
    EXPECT_EQ(Label(game), "LEVEL 7");
    const platform::ScreenRect label = Rect(game, "LevelNumber");
    const platform::ScreenRect counter = Rect(game, "CashCounter");
    EXPECT_LE(label.max.y, s.height);
    // Screen y grows upwards: on a screen 1280 high the label's lower edge has to be above 1024.
    EXPECT_GT(label.min.y, s.height * 0.8f) << "at the top";
    EXPECT_GT(label.min.x, Rect(game, "SettingsButton").max.x) << "clear of the settings button";
    EXPECT_LT(label.max.x, counter.min.x) << "left of the counter, clear of it";
    // These two together say that the vertical spans overlap, without asking for equal heights or
    // centres.
    EXPECT_LT(label.min.y, counter.max.y);
    EXPECT_GT(label.max.y, counter.min.y) << "at the counter's height";
}

INSTANTIATE_TEST_SUITE_P(Shapes, LevelNumberOnScreen,
                         ::testing::Values(Shape{720, 1280}, Shape{1080, 2400}, Shape{1280, 720},
                                           Shape{360, 640}),
                         [](const auto& p) {
                             // Test names take only letters, digits and underscores, hence the x,
                             // as in 720x1280.
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

TEST_F(LevelNumber, ChangesWhenALevelStartsAndItsPanelMakesRoomForTheDigits) {
    Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
               .dataDir = dir.Path().string(),
               .level = 7,
               .seed = 1});
    const platform::ScreenRect narrow = Rect(game, "LevelNumber");
    GameManager* manager = GameManager::Instance();
    // SetLevel alone leaves the label as it was; StartLevel brings it up to date, and no frame is
    // run before the label and its width are read.
    manager->SetLevel(12345);
    EXPECT_EQ(Label(game), "LEVEL 7") << "a level number changes when its level starts";
    manager->StartLevel();
    EXPECT_EQ(Label(game), "LEVEL 12345");
    const platform::ScreenRect wide = Rect(game, "LevelNumber");
    // From 7 to 12345 is four digits more, so 80 asks for over 20 units a digit on average.
    EXPECT_GT(wide.max.x - wide.min.x, narrow.max.x - narrow.min.x + 80) << "four digits more";
    EXPECT_LT(Rect(game, "LevelNumber").max.x, Rect(game, "CashCounter").min.x);
}

TEST_F(LevelNumber, RecordingModeHidesIt) {
    Game game({.contentDir = SPEEDGAME_CONTENT_DIR,
               .dataDir = dir.Path().string(),
               .recording = true,
               .seed = 1});
    EXPECT_FLOAT_EQ(CanvasObject(game, "LevelNumber").GetComponent<platform::CanvasGroup>()->alpha,
                    0);
}
