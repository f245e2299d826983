/*
 * Draws a scene offscreen and hands out the finished picture. Bind chooses how edges are smoothed
 * and directs drawing into scene_, or straight into picture_ when edges are plain. Resolve brings
 * scene_ into picture_, which is what reading, saving and blitting take from. So the order is
 * Bind, draw, Resolve, overlays, then read or blit; without Resolve, a smoothed scene never
 * reaches picture_.
 */
#include "platform/render/RenderTarget.h"

#include "platform/io/Log.h"
#include "platform/io/PngFile.h"
#include "platform/render/EdgeFilter.h"
#include "platform/render/GL.h"

namespace platform {

namespace {
bool DrawsInSoftware() {
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    // GetString may return null, which a std::string must not be built from; the empty name
    // matches nothing and so counts as hardware.
    const std::string name = renderer ? renderer : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}
}  // namespace

RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() { Release(); }

// Textures and renderbuffers have separate names in GL, so colorIsTexture must still tell how
// `color` was made. Zeroing the names lets a second call do nothing.
void RenderTarget::Release(Buffers& b) {
    if (b.framebuffer) gl::DeleteFramebuffers(1, &b.framebuffer);
    if (b.color && b.colorIsTexture) gl::DeleteTextures(1, &b.color);
    if (b.color && !b.colorIsTexture) gl::DeleteRenderbuffers(1, &b.color);
    if (b.depth) gl::DeleteRenderbuffers(1, &b.depth);
    b = {};
}

// Keeps filter_, so a change of size does not build it again.
void RenderTarget::Release() {
    Release(scene_);
    Release(picture_);
    width_ = height_ = 0;
}

// Takes its size from width_ and height_, which must be set first, and leaves the new framebuffer
// bound. A failure releases `b` alone, so Bind can try another kind of edges with picture_ intact.
bool RenderTarget::Make(Buffers& b, int samples, bool colorTexture) {
    auto storage = [&](GLenum format) {
        if (samples > 1)
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width_, height_);
        else
            gl::RenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
    };
    gl::GenFramebuffers(1, &b.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    b.colorIsTexture = colorTexture;
    if (colorTexture) {
        gl::GenTextures(1, &b.color);
        gl::BindTexture(GL_TEXTURE_2D, b.color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        // Only level 0 exists, and GL's default minifying filter reads mipmaps, which would leave
        // the texture incomplete.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.color, 0);
    } else {
        gl::GenRenderbuffers(1, &b.color);
        gl::BindRenderbuffer(GL_RENDERBUFFER, b.color);
        storage(GL_RGBA8);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
    }
    gl::GenRenderbuffers(1, &b.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, b.depth);
    storage(GL_DEPTH_COMPONENT24);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Release(b);
    return false;
}

bool RenderTarget::Bind(int width, int height, Edges edges) {
    // Compared with what was asked, not applied_: Smooth never equals the applied kind, so that
    // would rebuild the buffers every frame.
    if (picture_.framebuffer && (width != width_ || height != height_ || edges != asked_))
        Release();
    if (!picture_.framebuffer) {
        width_ = width;
        height_ = height;
        asked_ = edges;
        if (!Make(picture_, 1, false)) {
            Log::Error("The offscreen framebuffer is incomplete");
            Release();
            return false;
        }
        applied_ = edges;
        if (edges == Edges::Smooth)
            applied_ = DrawsInSoftware() ? Edges::Filtered : Edges::Multisampled;
        if (applied_ == Edges::Multisampled) {
            int most = 0;
            gl::GetIntegerv(GL_MAX_SAMPLES, &most);
            // Each failure falls to the next kind: a device with at most 2 samples (2 < 4) goes to
            // Filtered, and a failed filter to Plain, with scene_ left empty.
            if (most < kSamples || !Make(scene_, kSamples, false)) applied_ = Edges::Filtered;
        }
        if (applied_ == Edges::Filtered) {
            if (!filter_) filter_ = std::make_unique<EdgeFilter>();
            if (!filter_->Valid() || !Make(scene_, 1, true)) applied_ = Edges::Plain;
        }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER,
                        scene_.framebuffer ? scene_.framebuffer : picture_.framebuffer);
    gl::Viewport(0, 0, width_, height_);
    return true;
}

void RenderTarget::Resolve() {
    if (applied_ == Edges::Multisampled) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, picture_.framebuffer);
        // Resolving samples requires equal rectangles. Only colour is copied, so what is drawn on
        // top meets picture_'s own depth, not the scene's.
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, picture_.framebuffer);
    gl::Viewport(0, 0, width_, height_);
    if (applied_ == Edges::Filtered) filter_->Apply(scene_.color, width_, height_);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    // Widened before multiplying, so that a large picture does not overflow int; before any Bind
    // the size is 0 by 0 and the result is empty.
    std::vector<std::uint8_t> pixels(std::size_t(width_) * height_ * 4);
    if (!picture_.framebuffer) return pixels;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool RenderTarget::WritePng(const std::string& path, std::string& error) const {
    if (!picture_.framebuffer) {
        error = "nothing was drawn";
        return false;
    }
    std::vector<std::uint8_t> pixels = ReadPixels();
    // Opaque on disk: blending leaves alpha below 1 where transparent things were drawn.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return PngFile::Write(path, pixels, width_, height_, true, error);
}

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, picture_.framebuffer);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    // Leaves the window bound, so the next offscreen frame needs Bind again even at the same size.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
