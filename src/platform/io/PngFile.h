// Writes RGBA pictures as PNG files in one step (a full disk leaves no part-written file).
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

class PngFile {
public:
    // 4 bytes a pixel; rows top to bottom, or bottom to top (as GL reads them) with bottomUp.
    // False, with the cause in `error`, when the file cannot be written.
    static bool Write(const std::string& path, std::span<const std::uint8_t> rgba, int width,
                      int height, bool bottomUp, std::string& error);
};

}  // namespace platform
