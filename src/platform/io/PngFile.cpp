#include "platform/io/PngFile.h"

#include <stb_image_write.h>

#include <vector>

#include "platform/io/Files.h"

namespace platform {

bool PngFile::Write(const std::string& path, std::span<const std::uint8_t> rgba, int width,
                    int height, bool bottomUp, std::string& error) {
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    // A capture must not stall the game: light compression is several times faster.
    stbi_write_png_compression_level = 2;
    // Encoded in memory and written by our own writer: stb's file writer ignores write errors
    // and would leave an empty file on a full disk.
    std::vector<std::uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "the picture cannot be encoded";
        return false;
    }
    return Files::WriteAtomic(path, png, false, &error);
}

}  // namespace platform
