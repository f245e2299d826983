// An image in the content is refused by name before its pixels are decoded when it is larger
// than any texture of the game may be: by its file's size, or by the picture's size it claims.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/io/PngFile.h"
#include "platform/render/Texture.h"
#include "support/TempDir.h"

using platform::AssetStore;
using platform::ContentError;
using platform::Texture;
using ::testing::HasSubstr;

namespace {
void WritePng(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 200);
    std::string error;
    ASSERT_TRUE(platform::PngFile::Write(path, rgba, width, height, false, error)) << error;
}

std::string Refusal(AssetStore& store, const std::string& name) {
    try {
        store.Get<Texture>(name);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "loaded";
}
}  // namespace

TEST(TextureLimits, AnImageOfMoreThanTheLargestSideIsRefusedUndecoded) {
    TempDir dir;
    WritePng(dir.File("edge.png"), Texture::kMaxSide, 1);
    WritePng(dir.File("wide.png"), Texture::kMaxSide + 1, 1);
    WritePng(dir.File("tall.png"), 1, Texture::kMaxSide + 1);
    // A few dozen bytes that claim a picture of a gigabyte (the decoder's own bound lets it
    // through): its header's width and height (bytes 16 to 23, big-endian) changed; the
    // checksum that no longer fits is not what refuses it.
    WritePng(dir.File("claim.png"), 1, 1);
    {
        std::fstream claim(dir.File("claim.png"), std::ios::in | std::ios::out | std::ios::binary);
        claim.seekp(16);
        const char sides[8] = {0, 0, 0x3e, char(0x80), 0, 0, 0x3e, char(0x80)};
        claim.write(sides, sizeof sides);  // 16000 x 16000
    }
    AssetStore store(dir.Path().string());
    const auto edge = store.Get<Texture>("edge");
    EXPECT_EQ(edge->width, Texture::kMaxSide);
    EXPECT_EQ(edge->pixels.size(), std::size_t(Texture::kMaxSide) * 4);
    EXPECT_THAT(Refusal(store, "wide"),
                HasSubstr("wide.png: is 4097 x 1 pixels, more than the 4096 a side"));
    EXPECT_THAT(Refusal(store, "tall"), HasSubstr("tall.png: is 1 x 4097 pixels"));
    EXPECT_THAT(Refusal(store, "claim"), HasSubstr("claim.png: is 16000 x 16000 pixels"));
}

TEST(TextureLimits, AnImageFileAboveTheMediaLimitIsRefusedUnread) {
    TempDir dir;
    WritePng(dir.File("big.png"), 1, 1);
    std::filesystem::resize_file(dir.File("big.png"), AssetStore::kMaxMediaBytes + 1);  // sparse
    AssetStore store(dir.Path().string());
    EXPECT_THAT(Refusal(store, "big"), HasSubstr("big.png: is 67108865 bytes long, more than the "
                                                 "64 MiB a content file may hold"));
}
