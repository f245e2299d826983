#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/io/Log.h"
#include "platform/render/GL.h"

namespace platform {
namespace {

bool ShowsNothing(const char* driver) {
    return driver &&
           (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

const char* KindName(Window::ContextKind kind) {
    return kind == Window::ContextKind::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 (core profile)";
}

// Xlib ends the process when the display connection is lost, and its default error handler
// ends it on the errors a window destroyed from outside gives: the game saves first.
std::function<bool()>& DisplayLost() {
    static std::function<bool()> lost;
    return lost;
}

[[noreturn]] void EndForLostDisplay() {
    static bool ending = false;
    const bool saved = !std::exchange(ending, true) && DisplayLost() && DisplayLost()();
    std::fputs(saved ? "speedgame: the connection to the display is lost; the progress is saved\n"
                     : "speedgame: the connection to the display is lost\n",
               stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}

int OnIoError(void*) { EndForLostDisplay(); }
int OnError(void*, void*) { EndForLostDisplay(); }

// Before SDL starts X11: SDL's own error handler (which restores the desktop's mode) passes
// errors on to the one it found, this one.
void WatchX11() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!SDL_getenv("DISPLAY") || (driver && std::string_view(driver) != "x11")) return;
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return;
    using IoHandler = int (*)(void*);
    using ErrorHandler = int (*)(void*, void*);
    auto setIo =
        reinterpret_cast<IoHandler (*)(IoHandler)>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
    auto setError =
        reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
    if (setIo) setIo(OnIoError);
    if (setError) setError(OnError);
}

}  // namespace

void Window::OnDisplayLost(std::function<bool()> lost) { DisplayLost() = std::move(lost); }

void Window::ShowMessage(const std::string& title, const std::string& text) {
    if (ShowsNothing(SDL_getenv("SDL_VIDEODRIVER"))) return;
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return;
    // The box does not wrap its lines: at most this many characters a line, broken at spaces.
    constexpr std::size_t kLine = 72;
    std::string wrapped;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        if (c == ' ') lastSpace = wrapped.size();
        wrapped += c;
        if (c == '\n') lineStart = wrapped.size();
        if (wrapped.size() - lineStart > kLine && lastSpace != std::string::npos &&
            lastSpace >= lineStart) {
            wrapped[lastSpace] = '\n';
            lineStart = lastSpace + 1;
        }
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped.c_str(), nullptr);
}

std::unique_ptr<Window> Window::Open(const Config& config) {
    // Without a display the offscreen driver gives GL through EGL; an explicit choice wins.
    if (!config.visible) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Video stays up once started: quitting it unloads Mesa, whose allocations still held then
    // read as leaks to the sanitizers, and the next window would load it all again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (config.visible && DisplayLost()) WatchX11();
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
    if (config.visible && ShowsNothing(driver) && !SDL_getenv("SDL_VIDEODRIVER")) {
        Log::Error(std::string("No display to show a window on (SDL chose its ") + driver +
                   " video driver)");
        return nullptr;
    }
    // The window's pixel format is chosen when it is made, with what is set now.
    SetContextAttributes(config.gles ? ContextKind::Es : ContextKind::Core);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    std::string tried;
    bool made = false;
    for (ContextKind kind : {ContextKind::Core, ContextKind::Es}) {
        if (made || (config.gles && kind == ContextKind::Core)) continue;
        if (config.refuse && config.refuse(kind)) {
            tried += std::string(tried.empty() ? "" : "; ") + KindName(kind) + ": refused";
            continue;
        }
        made = w->CreateContext(kind);
        if (!made)
            tried +=
                std::string(tried.empty() ? "" : "; ") + KindName(kind) + ": " + SDL_GetError();
    }
    if (!made) {
        const std::string message =
            std::string("Speed Game needs ") + (config.gles ? "" : "OpenGL 3.3 or ") +
            "OpenGL ES 3.0 to draw, and this machine's graphics driver offers " +
            w->OfferedContext() + ". An up-to-date graphics driver gives it. (" + tried + ")";
        Log::Error(message);
        if (config.visible) ShowMessage("Speed Game cannot start", message);
        return nullptr;
    }
    if (!config.visible) return w;
#ifdef __EMSCRIPTEN__
    // The page lays its canvas out itself.
    SDL_ShowWindow(w->window_);
#else
    if (config.fitDisplay) w->FitToDisplay(config.width, config.height);
    SDL_ShowWindow(w->window_);
    // The title bar's height is known once the window shows: fit again with it.
    if (config.fitDisplay) {
        SDL_PumpEvents();
        w->FitToDisplay(config.width, config.height);
    }
    if (config.fullscreen) w->SetFullscreen(true);
#endif
    // Vertical sync where the driver offers it; a refusal is harmless.
    SDL_GL_SetSwapInterval(1);
    return w;
}

void Window::SetContextAttributes(ContextKind kind) {
    const bool es = kind == ContextKind::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool Window::CreateContext(ContextKind kind) {
    SetContextAttributes(kind);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    kind_ = kind;
    gl::SetEs(kind == ContextKind::Es);
    // A new context may give other entry points.
    return gl::Load();
}

std::string Window::OfferedContext() {
    SDL_GL_ResetAttributes();
    SDL_GLContext plain = SDL_GL_CreateContext(window_);
    if (!plain) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto text = [&](unsigned name) {
        const unsigned char* s = get ? get(name) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    std::string offered = "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER);
    SDL_GL_DeleteContext(plain);
    return offered;
}

void Window::FitToDisplay(int width, int height) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int roomWidth = usable.w - left - right, roomHeight = usable.h - top - bottom;
    int h = std::min(height, roomHeight);
    int w = std::min(width, h * 9 / 16);
    if (w > roomWidth) {
        w = roomWidth;
        h = w * 16 / 9;
    }
    if (w < 16 || h < 16) return;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, usable.x + left + (roomWidth - w) / 2,
                          usable.y + top + (roomHeight - h) / 2);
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
    if (CreateContext(kind_)) return true;
    Log::Error(std::string("Cannot make the OpenGL context again: ") + SDL_GetError());
    return false;
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::Windowed() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

double Window::RefreshRate() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

bool Window::SoftwareRenderer() const {
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    if (!name) return false;
    const std::string_view renderer(name);
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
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
