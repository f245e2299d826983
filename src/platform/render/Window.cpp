#include "platform/render/Window.h"

#include <SDL.h>

#include <string_view>
#include <utility>

#include "platform/io/Log.h"
#include "platform/render/GL.h"

namespace platform {

std::unique_ptr<Window> Window::Open(const Config& config) {
    // Without a display the offscreen driver gives GL through EGL; an explicit choice wins.
    if (!config.visible) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Video stays up once started: quitting it unloads Mesa, whose allocations still held then
    // read as leaks to the sanitizers, and the next window would load it all again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
            return nullptr;
        }
        // Held for the same reason: SDL unloads GL with the last GL window otherwise.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log::Error(std::string("Cannot load OpenGL: ") + SDL_GetError());
            return nullptr;
        }
    }
    // Without a display SDL falls back to a driver that shows nothing: a window asked to be
    // seen would then play unseen until killed. Only an explicit choice of such a driver stands.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (config.visible && showsNothing && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::Error(std::string("No display to show a window on (SDL chose its ") + driver +
                   " video driver)");
        return nullptr;
    }
    SetContextAttributes(config.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->gles_ = config.gles;
    if (!w->CreateContext()) return nullptr;
    // Vertical sync where the driver offers it; a refusal is harmless.
    if (config.visible) SDL_GL_SetSwapInterval(1);
    return w;
}

void Window::SetContextAttributes(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool Window::CreateContext() {
    SetContextAttributes(gles_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error(std::string("Cannot create an OpenGL context: ") + SDL_GetError());
        return false;
    }
    gl::SetEs(gles_);
    // A new context may give other entry points.
    return gl::Load();
}

void Window::SetIcon(const std::vector<std::uint8_t>& rgba, int size) {
    if (rgba.size() != std::size_t(size) * size * 4) return;
    // RGBA bytes in memory are ABGR8888 on a little-endian machine, RGBA8888 on a big one.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4,
        SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool Window::RecreateContext() {
    if (context_) SDL_GL_DeleteContext(std::exchange(context_, nullptr));
    return CreateContext();
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::PixelsPerPoint() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    return points > 0 ? float(DrawableWidth()) / float(points) : 1.0f;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
