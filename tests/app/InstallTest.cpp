// `cmake --install` puts the game, its content, font, launcher and icons under a prefix, and the
// installed game runs from there: its own content, not the source tree's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameRunsFromItsPrefixWithItsOwnContent) {
    TempDir dir;
    const fs::path prefix = dir.Path() / "prefix";
    const std::string build = fs::path(SPEEDGAME_BINARY).parent_path().string();
    const auto install =
        WholeRun::Shell("cmake --install " + build + " --prefix " + prefix.string() + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.output;

    for (const char* file :
         {"bin/speedgame", "lib/speedgame/speedgame", "lib/speedgame/content/main.scene.json",
          "lib/speedgame/fonts/DejaVuSans-Bold.ttf",
          "share/icons/hicolor/256x256/apps/speedgame.png"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    std::ifstream launcher(prefix / "share/applications/speedgame.desktop");
    const std::string entry{std::istreambuf_iterator<char>(launcher), {}};
    for (const char* line : {"Name=Speed Game", "Exec=speedgame", "Icon=speedgame"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;

    const std::string game = (prefix / "bin/speedgame").string() + " --headless --seconds 0.3" +
                             " --data-dir " + dir.File("data") + " --trace " +
                             dir.File("trace.jsonl") + " 2>&1";
    const auto run = WholeRun::Shell("SDL_VIDEODRIVER=offscreen " + game);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(Find(ReadTrace(dir.File("trace.jsonl")), "level", {{"level", 1}}).is_null());

    // Its content is the prefix's: a level damaged there is the one the game refuses.
    const fs::path level = prefix / "lib/speedgame/content/levels/oldman.json";
    std::ofstream(level) << "{ \"name\": ";
    const auto damaged = WholeRun::Shell("SDL_VIDEODRIVER=offscreen " + game);
    EXPECT_EQ(damaged.status, 3) << damaged.output;
    EXPECT_NE(damaged.output.find(level.string()), std::string::npos) << damaged.output;
}
