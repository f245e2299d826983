// A picture is written whole or not at all: a disk that fills up mid-write fails the capture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "platform/io/FileSizeLimit.h"
#include "platform/render/GL.h"
#include "platform/render/OffscreenGL.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

class RenderTargetPng : public OffscreenGL {
protected:
    TempDir dir;
    void DrawRed() {
        Begin(64, 32);
        platform::gl::ClearColor(1, 0, 0, 1);
        platform::gl::Clear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(RenderTargetPng, WritesThePictureAsAPng) {
    DrawRed();
    std::string error;
    ASSERT_TRUE(target_.WritePng(dir.File("shot.png"), error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(dir.File("shot.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(png[0], 255);
    EXPECT_EQ(png[1], 0);
    stbi_image_free(png);
}

TEST_F(RenderTargetPng, AWriteThatFailsPartWayLeavesNoFileAndSaysWhy) {
    DrawRed();
    std::string error;
    bool written = true;
    {
        FileSizeLimit fullDisk(40);  // a PNG of this picture is some hundred bytes
        written = target_.WritePng(dir.File("shot.png"), error);
    }
    EXPECT_FALSE(written);
    EXPECT_THAT(error, HasSubstr("too large"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
