// The SDL window and its OpenGL context: a visible, resizable, high-DPI aware window for play,
// or a hidden one on SDL's offscreen driver for runs without a display. OpenGL 3.3 core where the
// driver gives it, else OpenGL ES 3.0 (only ES when asked); with neither the player is told, in a
// message box and on standard error, what the game needs and what the machine offers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class Window {
public:
    enum class ContextKind { Core, Es };

    struct Config {
        std::string title = "Speed Game";
        int width = 720;  // in window points
        int height = 1280;
        bool gles = false;    // OpenGL ES 3.0 only
        bool visible = true;  // false: hidden, on the offscreen driver unless one is chosen
        // A visible window as large as fits the display's usable area (its title bar included)
        // at 9:16, at most width x height, centred in that area.
        bool fitDisplay = false;
        bool fullscreen = false;
        // For tests: a context of a kind for which this says true is not even tried.
        std::function<bool(ContextKind)> refuse;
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
    ContextKind Kind() const { return kind_; }
    // The icon the desktop shows for the window: size x size RGBA pixels, rows top to bottom.
    void SetIcon(const std::vector<std::uint8_t>& rgba, int size);
    // Destroys the GL context and makes a new one of the same kind, current from then on.
    // Every GL object of the old one is gone: their owners let them go before.
    bool RecreateContext();

    // Fullscreen on the window's display (the desktop's mode), or back to a window.
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    // Neither fullscreen nor maximised: a size the player chose.
    bool Windowed() const;
    // In window points.
    int Width() const;
    int Height() const;
    // Frames a second the window's display shows; 0 when it does not say.
    double RefreshRate() const;
    // The context draws on the processor (Mesa's llvmpipe or softpipe, SwiftShader): no GPU.
    bool SoftwareRenderer() const;

    // Shows a message box over the desktop where there is one to show it on; else nothing
    // (the caller also writes the message to the log).
    static void ShowMessage(const std::string& title, const std::string& text);
    // Once before the first window: on losing its display connection (the display server went
    // away, the window was destroyed from outside) the program calls `lost`, which says whether
    // it saved the progress, then ends with status 1, instead of ending at once.
    static void OnDisplayLost(std::function<bool()> lost);

private:
    Window() = default;
    static void SetContextAttributes(ContextKind kind);
    bool CreateContext(ContextKind kind);
    // What a plain context of the driver gives, for the message when neither kind can be made.
    std::string OfferedContext();
    void FitToDisplay(int width, int height);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    ContextKind kind_ = ContextKind::Core;
};

}  // namespace platform
