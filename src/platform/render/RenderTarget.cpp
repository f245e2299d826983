/*
 * Owns a framebuffer with one colour and one depth renderbuffer, built by the first Bind and
 * rebuilt when the size changes. What was drawn can then be read into memory, encoded as PNG or
 * copied to the window. Id 0 stands for "not made" throughout. The GL context must be current for
 * these calls, the destructor included.
 */
#include "platform/render/RenderTarget.h"

#include <stb_image_write.h>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/render/GL.h"

namespace platform {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (color_) gl::DeleteRenderbuffers(1, &color_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    // Zeroed ids make a second call harmless and tell Bind to build anew.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::Bind(int width, int height) {
    if (framebuffer_ && (width != width_ || height != height_)) Release();
    if (!framebuffer_) {
        gl::GenFramebuffers(1, &framebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::GenRenderbuffers(1, &color_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        gl::GenRenderbuffers(1, &depth_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("The offscreen framebuffer is incomplete");
            // Nothing half-made is kept, so the next Bind starts from the beginning. Deleting the
            // bound framebuffer also returns the binding to the window's.
            Release();
            return false;
        }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
    return true;
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    // Without buffers both sizes are 0 and the result is empty.
    std::vector<std::uint8_t> pixels(std::size_t(width_) * height_ * 4);
    if (!framebuffer_) return pixels;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // No padding between rows, as the stride of width_ * 4 in WritePng expects.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool RenderTarget::WritePng(const std::string& path, std::string& error) const {
    if (!framebuffer_) {
        error = "nothing was drawn";
        return false;
    }
    std::vector<std::uint8_t> pixels = ReadPixels();
    // Opaque on disk: blending leaves alpha below 1 where transparent things were drawn.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // GL rows start at the bottom, PNG rows at the top. This and the compression level are global
    // to stb and stay set for later writes.
    stbi_flip_vertically_on_write(1);
    // A capture must not stall the game: light compression is several times faster.
    stbi_write_png_compression_level = 2;
    // Encoded in memory and written by our own writer: stb's file writer ignores write errors
    // and would leave an empty file on a full disk.
    std::vector<std::uint8_t> png;
    // The encoder may deliver its output in pieces, so each is added to the end.
    auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, pixels.data(), width_ * 4)) {
        error = "the picture cannot be encoded";
        return false;
    }
    return Files::WriteAtomic(path, png, false, &error);
}

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    // The window's framebuffer stays bound; call Bind again before drawing offscreen.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
