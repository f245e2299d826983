// The game's icon, drawn by its interface renderer from content/ui/icon: a rounded square of the
// two speed colours, transparent beyond its corners, with the aim at its centre.
#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/Icon.h"
#include "support/TempDir.h"

TEST(Icon, TheIconFileIsARoundedSquareOfTheTwoSpeedColoursWithTheAim) {
    TempDir dir;
    const std::string file = dir.File("icon.png");
    ASSERT_EQ(WriteIconFile({SPEEDGAME_CONTENT_DIR}, 96, file), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    auto at = [&](int x, int y) {
        const unsigned char* p = png + (y * w + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 96);
    EXPECT_EQ(at(0, 0)[3], 0) << "a corner beyond the rounding is transparent";
    EXPECT_EQ(at(95, 95)[3], 0);
    const auto slow = at(8, 48), fast = at(87, 48), aim = at(48, 48);
    EXPECT_EQ(slow[3], 255);
    EXPECT_GT(slow[2], slow[0] + 80) << "the left half is SLOW's blue";
    EXPECT_GT(fast[0], fast[2] + 80) << "the right half is FAST's orange";
    EXPECT_GT(aim[0], 200) << "the aim's red dot";
    EXPECT_LT(aim[1], 150);
    stbi_image_free(png);

    EXPECT_EQ(WriteIconFile({SPEEDGAME_CONTENT_DIR}, 96, dir.File("missing/icon.png")), 2);
}
