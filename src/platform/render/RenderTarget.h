// An offscreen RGBA8 colour buffer with depth that frames are drawn into: screenshots read it
// (cheaper than reading the window), and a window shows it by a blit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers (again, when the size changed) and draws into them from now on.
    bool Bind(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows bottom to top, 4 bytes a pixel.
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes the picture as a PNG file in one step (no part-written file is left); false, with
    // the cause in `error`, when it cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;
    // Copies the picture into the window's framebuffer of that size.
    void BlitToWindow(int windowWidth, int windowHeight) const;

private:
    void Release();
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
