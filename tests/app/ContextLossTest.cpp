// A GL context that is lost or destroyed and made again: every GL object of the game is made
// anew from what the game keeps, the picture is the same as before, and while the context is
// gone the game is paused and draws nothing. At each quality tier: with multisampled edges the
// software rasteriser may resolve an edge pixel or two otherwise in a new context, so there
// the pictures may differ in a few pixels (a missing resource changes thousands).
#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/Game.h"
#include "app/Presentation.h"
#include "flow/GameManager.h"
#include "platform/loop/Pause.h"
#include "support/TempDir.h"
#include "ui/ScreenNote.h"

namespace {
// The old man's level at 180x320, a second in, paused so that it holds still.
struct StillGame {
    TempDir dir;
    Game game;
    explicit StillGame(platform::QualityMode quality)
        : game(Game::Config{.contentDir = SPEEDGAME_CONTENT_DIR,
                            .dataDir = dir.File("data"),
                            .width = 180,
                            .height = 320,
                            .seed = 3,
                            .quality = quality}) {
        for (int i = 0; i < 60; ++i) game.RunFrame(1.0f / 60);
        platform::Pause::Set(platform::PauseReason::Panel, true);
        // Its "Saved CaptureNN.png" would make each picture unlike the one before.
        ScreenNote::Instance()->Owner().SetActive(false);
    }
    // The next frame's picture, as the C key writes it.
    std::vector<std::uint8_t> Picture() {
        GameManager::Instance()->CaptureScreenshot();
        game.RunFrame(1.0f / 60);
        return dir.Read(NextName());
    }
    std::string NextName() { return "data/" + GameManager::ScreenshotName(++taken); }
    int taken = 0;
};

// How many pixels of two PNG pictures of one size differ.
int PixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* pa = stbi_load_from_memory(a.data(), int(a.size()), &w, &h, &n, 3);
    unsigned char* pb = stbi_load_from_memory(b.data(), int(b.size()), &w2, &h2, &n, 3);
    int apart = pa && pb && w == w2 && h == h2 ? 0 : -1;
    for (int i = 0; apart >= 0 && i < w * h; ++i)
        apart += pa[i * 3] != pb[i * 3] || pa[i * 3 + 1] != pb[i * 3 + 1] ||
                 pa[i * 3 + 2] != pb[i * 3 + 2];
    stbi_image_free(pa);
    stbi_image_free(pb);
    return apart;
}

struct Tier {
    const char* name;
    platform::QualityMode quality;
    int pixelsApart;  // at most
} tiers[] = {{"low", platform::QualityMode::Low, 0}, {"high", platform::QualityMode::High, 8}};
}  // namespace

TEST(ContextLoss, AContextDestroyedAndMadeAgainDrawsTheSamePicture) {
    for (const Tier& tier : tiers) {
        SCOPED_TRACE(tier.name);
        StillGame still(tier.quality);
        const auto before = still.Picture();
        ASSERT_GT(before.size(), 1000u);
        ASSERT_TRUE(still.game.View().RecreateContext());
        EXPECT_FALSE(platform::Pause::Has(platform::PauseReason::ContextLost));
        const int apart = PixelsApart(still.Picture(), before);
        EXPECT_TRUE(apart >= 0 && apart <= tier.pixelsApart) << apart << " pixels apart";
        // And once more: nothing of the first context is left behind to go wrong the second
        // time.
        ASSERT_TRUE(still.game.View().RecreateContext());
        const int again = PixelsApart(still.Picture(), before);
        EXPECT_TRUE(again >= 0 && again <= tier.pixelsApart) << again << " pixels apart";
    }
}

TEST(ContextLoss, WhileTheContextIsLostTheGameIsPausedAndNothingIsDrawn) {
    StillGame still(platform::QualityMode::Low);
    const auto before = still.Picture();
    platform::Pause::Set(platform::PauseReason::Panel, false);
    const double time = still.game.GetWorld().GetTime().time;

    still.game.View().ContextLost();
    EXPECT_TRUE(platform::Pause::Has(platform::PauseReason::ContextLost));
    GameManager::Instance()->CaptureScreenshot();
    EXPECT_FALSE(still.game.RunFrame(1.0f / 60));
    EXPECT_FALSE(still.dir.Read(still.NextName()).size());  // no picture without a context
    EXPECT_EQ(still.game.View().LastDrawCalls(), 0);
    EXPECT_EQ(still.game.GetWorld().GetTime().time, time);

    still.game.View().ContextRestored();
    EXPECT_FALSE(platform::Pause::Active());
    platform::Pause::Set(platform::PauseReason::Panel, true);
    EXPECT_EQ(still.Picture(), before);
}
