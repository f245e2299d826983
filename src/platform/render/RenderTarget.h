// An offscreen RGBA8 picture with depth that frames are drawn into: screenshots read it (cheaper
// than reading the window), and a window shows it by a blit. The scene may be drawn with smooth
// edges: into a multisampled buffer resolved into the picture, or, where the device has no
// multisampling, into a texture that a cheap edge filter copies into the picture.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class EdgeFilter;

class RenderTarget {
public:
    // Smooth: multisampled where a GPU gives it, else filtered; a renderer that draws in software
    // (Mesa's llvmpipe, SwiftShader) samples four times at four times the cost, so it filters.
    enum class Edges { Plain, Smooth, Multisampled, Filtered };
    static constexpr int kSamples = 4;

    RenderTarget();
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers (again, when the size or the edges changed) and draws the scene into them
    // from now on. Multisampled edges fall back to the filter where the device cannot give them.
    // Applied() is never Smooth: it says which of the two was taken.
    bool Bind(int width, int height, Edges edges = Edges::Plain);
    // The edges the scene is drawn with since the last Bind.
    Edges Applied() const { return applied_; }
    // Turns the scene drawn since Bind into the picture, then draws into the picture (what goes
    // on top, the interface, is neither multisampled nor filtered).
    void Resolve();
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
    struct Buffers {
        unsigned framebuffer = 0;
        unsigned color = 0;  // a renderbuffer, or the texture the filter reads
        unsigned depth = 0;
        bool colorIsTexture = false;
    };
    bool Make(Buffers& buffers, int samples, bool colorTexture);
    void Release(Buffers& buffers);
    void Release();

    Buffers picture_;
    Buffers scene_;  // empty for plain edges: the scene goes straight into the picture
    std::unique_ptr<EdgeFilter> filter_;  // made on first need
    Edges asked_ = Edges::Plain;
    Edges applied_ = Edges::Plain;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
