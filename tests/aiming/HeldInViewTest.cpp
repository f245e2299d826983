// The player's own hand and gun on every level and screen shape: the hand and the muzzle the beam
// leaves are in view, in the lower right of a portrait screen, clear of the speed buttons on a
// landscape one; hand and gun together are small enough to leave the scene to the level and lie
// clear of both buttons; a beam starts at the muzzle.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "aiming/Player.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"
#include "support/HeldHand.h"
#include "support/LevelList.h"
#include "support/ScreenRects.h"
#include "support/TempDir.h"

using platform::Vec2;
using platform::Vec3;

namespace {
// Waits below are counted in these steps, so 600 frames are 10 seconds of game time.
constexpr float kFrame = 1.0f / 60;
// Of the screen's width and of its height, what hand and gun may cover at most.
constexpr float kLargestShare = 0.2f;

struct Screen {
    std::string what;
    int width, height;
};

// Only the screen is a parameter. The levels are looped over inside the test, so a failed ASSERT
// on one level also skips the levels after it for that screen.
class HeldInViewOnEveryLevel : public ::testing::TestWithParam<Screen> {};

TEST_P(HeldInViewOnEveryLevel, HandAndMuzzleAreInViewAndClearOfTheButtons) {
    const Screen& screen = GetParam();
    const bool portrait = screen.height > screen.width;
    for (const std::string& name : LevelNames()) {
        SCOPED_TRACE(name);
        // A new directory for each level keeps one run's saved data from reaching the next.
        // Declared before the game, it is destroyed after it.
        TempDir dir;
        Game game{{.contentDir = SPEEDGAME_CONTENT_DIR,
                   .dataDir = dir.Path().string(),
                   .width = screen.width,
                   .height = screen.height,
                   .level = LevelNumberOf(name),
                   .seed = 5}};
        game.RunFrame(kFrame);
        // The tap takes two frames: pressed in this one, released in the first frame of the wait
        // below.
        game.SetInputFeed([&] { platform::Input::PressPointer({screen.width / 2.0f, 10}); });
        game.RunFrame(kFrame);
        game.SetInputFeed([] { platform::Input::ReleasePointer(); });
        for (int i = 0;
             i < 600 && GameManager::Instance()->GetGamePhase() != GamePhase::SpeedManipulation;
             ++i)
            game.RunFrame(kFrame);
        // The wait also ends when its 600 frames run out; this tells that apart from reaching the
        // phase.
        ASSERT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::SpeedManipulation);
        for (int i = 0; i < 10; ++i) game.RunFrame(kFrame);

        Player* player = Player::Instance();
        ASSERT_NE(player, nullptr);
        // The muzzle is looked up beneath the hand, so the gun has to stay a child of it under
        // this path.
        const platform::Transform& hand = *player->GetTransform().Find(kHeldHand);
        const platform::Transform& muzzle = *hand.Find("LaserGun/FirePoint");
        std::vector<platform::ScreenRect> buttons;
        for (auto* rect : game.GetWorld().ComponentsOfType<platform::RectTransform>())
            if (rect->Name() == "SlowDownButton" || rect->Name() == "SpeedUpButton")
                buttons.push_back(rect->GetScreenRect());
        // With a button missing, the checks against the buttons would pass without testing
        // anything.
        ASSERT_EQ(buttons.size(), 2u);
        for (const platform::Transform* part : {&hand, &muzzle}) {
            // The z here is the depth before the camera. It is checked as well as x and y because
            // a point behind the camera can still project onto the screen.
            const Vec3 s = player->Cam()->WorldToScreenPoint(part->Position());
            const Vec2 at{s.x, s.y};
            std::ostringstream where;
            where << part->Owner().Name() << " at (" << at.x << ", " << at.y << ")";
            EXPECT_GT(s.z, 0) << where.str() << ": in front of the camera";
            EXPECT_TRUE(at.x > 0 && at.x < screen.width && at.y > 0 && at.y < screen.height)
                << where.str() << ": on the screen";
            // Screen y grows upwards: on 720x1280 both points need x above 360 and y below 640. In
            // landscape they may be anywhere on the screen but under a button.
            if (portrait) {
                EXPECT_GT(at.x, screen.width / 2.0f) << where.str() << ": on the right";
                EXPECT_LT(at.y, screen.height / 2.0f) << where.str() << ": in the lower half";
            } else {
                for (const platform::ScreenRect& button : buttons)
                    EXPECT_FALSE(button.Contains(at)) << where.str() << ": under a button";
            }
        }
        // From here on the whole outline of hand and gun counts, not just two points. On 720x1280
        // it must stay under 144 pixels wide and 256 high.
        auto held = HeldHandOnScreen(*player);
        ASSERT_TRUE(held);
        const float width = (held->max.x - held->min.x) / float(screen.width),
                    height = (held->max.y - held->min.y) / float(screen.height);
        // Rounded for reading only: a share of 0.196 prints as 20 % and still passes the limit
        // below.
        std::cout << name << ": hand and gun " << int(width * 100 + 0.5f) << " % of the width, "
                  << int(height * 100 + 0.5f) << " % of the height\n";
        EXPECT_LT(width, kLargestShare) << "of the width";
        EXPECT_LT(height, kLargestShare) << "of the height";
        for (const platform::ScreenRect& button : buttons)
            EXPECT_FALSE(Overlap(*held, button))
                << "hand and gun " << Text(*held) << " overlap a button " << Text(button);
        // A beam starts at the muzzle.
        LaserGun* gun = hand.Owner().GetComponentInChildren<LaserGun>();
        ASSERT_NE(gun, nullptr);
        // The gun is driven directly, without pressing a button, and the frame after it lets the
        // line be drawn before its points are read.
        gun->SpeedUp();
        game.RunFrame(kFrame);
        const platform::LineRenderer* line =
            hand.Owner().GetComponentInChildren<platform::LineRenderer>();
        ASSERT_NE(line, nullptr) << "the beam's line";
        const std::vector<Vec3> points = line->WorldPositions();
        ASSERT_FALSE(points.empty());
        // The muzzle's position is read anew here, after that frame, so both ends of the
        // comparison belong to the same moment.
        EXPECT_LT(Vec3::Distance(points.front(), muzzle.Position()), 0.01f);
        gun->Release();
    }
}

// The first two screens share the 9:16 shape and differ only in size; the third is narrower, at
// 9:20, and the last is the only one to take the landscape branch.
INSTANTIATE_TEST_SUITE_P(Screens, HeldInViewOnEveryLevel,
                         ::testing::Values(Screen{"portrait 720x1280", 720, 1280},
                                           Screen{"small portrait 360x640", 360, 640},
                                           Screen{"tall portrait 1080x2400", 1080, 2400},
                                           Screen{"landscape 1280x720", 1280, 720}),
                         CaseName());
}  // namespace
