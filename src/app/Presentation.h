// What the player sees and hears of a Game: the sound device (with a window only), the window (or,
// headless, an offscreen context made on the first screenshot that is due, so runs without
// screenshots never touch GL), the 3D renderer, the interface on top, and screenshots read back
// from the frame just drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UIRenderer.h"

class Presentation {
public:
    struct Config {
        bool headless = true;
        bool gles = false;
        int width = 720;  // window points, or offscreen pixels
        int height = 1280;
        std::vector<std::string> contentDirs;  // where the font is looked for first
    };

    explicit Presentation(Config config);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Windowed: whether the window opened. Headless: always true until a context fails.
    bool Ok() const { return !failed_; }
    platform::Window* GetWindow() const { return window_.get(); }
    // The render step of the frame: every frame with a window, else only for a due screenshot.
    void Render(platform::World& world);
    // Draw calls of the last frame drawn (3D and interface).
    int LastDrawCalls() const;

private:
    bool EnsureContext();
    void Draw(platform::World& world, int width, int height);

    Config config_;
    bool failed_ = false;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<platform::UIRenderer> ui_;
    std::unique_ptr<platform::RenderTarget> target_;
};
