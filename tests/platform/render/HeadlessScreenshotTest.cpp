// A headless run whose script presses C renders the frame offscreen and writes the picture.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <set>

#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

TEST(HeadlessScreenshot, KeyCWritesCapture01WithAPictureOfTheInterface) {
    TempDir dir;
    WholeRun::Result run =
        WholeRun{.scriptText = "0.5 key C\n", .seconds = 1, .seed = 1, .options = "--size 180x320"}
            .Play(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const TraceLines& trace = run.trace;
    EXPECT_FALSE(Find(trace, "screenshot", {{"file", "Capture01.png"}}).is_null());

    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(dir.File("data/Capture01.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    // Not blank: the sky's gradient and the tap-to-start prompt give many distinct colours.
    std::set<int> colours;
    for (int i = 0; i < w * h; ++i)
        colours.insert(png[i * 3] << 16 | png[i * 3 + 1] << 8 | png[i * 3 + 2]);
    stbi_image_free(png);
    EXPECT_GT(colours.size(), 50u);
}
