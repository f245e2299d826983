// The SDL window and its OpenGL context: a visible, resizable, high-DPI aware window for play,
// or a hidden one on SDL's offscreen driver for runs without a display. OpenGL 3.3 core by
// default, OpenGL ES 3.0 on request.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class Window {
public:
    struct Config {
        std::string title = "Speed Game";
        int width = 720;  // in window points
        int height = 1280;
        bool gles = false;
        bool visible = true;  // false: hidden, on the offscreen driver unless one is chosen
    };

    // nullptr (with a log line saying why) when no window or context can be made.
    static std::unique_ptr<Window> Open(const Config& config);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size in pixels that GL draws to (larger than the window on high-DPI screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Window points per drawable pixel, for turning pointer positions into pixels.
    float PixelsPerPoint() const;
    void Swap();
    SDL_Window* Handle() const { return window_; }
    // The icon the desktop shows for the window: size x size RGBA pixels, rows top to bottom.
    void SetIcon(const std::vector<std::uint8_t>& rgba, int size);
    // Destroys the GL context and makes a new one of the same kind, current from then on.
    // Every GL object of the old one is gone: their owners let them go before.
    bool RecreateContext();

private:
    Window() = default;
    static void SetContextAttributes(bool gles);
    bool CreateContext();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
};

}  // namespace platform
