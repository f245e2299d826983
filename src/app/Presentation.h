// What the player sees and hears of a Game: the sound device (with a window only), the window (or,
// headless, an offscreen context made on the first screenshot that is due, so runs without
// screenshots never touch GL), the 3D renderer at the run's quality tier, the interface on top,
// and screenshots read back from the frame just drawn.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Quality.h"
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
        platform::QualityMode quality = platform::QualityMode::High;
        // Added to every frame's measured time: a run whose frames are slow on purpose, to try
        // the auto tier.
        double slowFrames = 0;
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
    platform::QualityTier Tier() const { return quality_.Tier(); }

private:
    bool EnsureContext();
    void Draw(platform::World& world, int width, int height);
    // Measures the frame that just ended and steps the tier down when the frames are too slow.
    void Pace();

    Config config_;
    bool failed_ = false;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Renderer> renderer_;
    std::unique_ptr<platform::UIRenderer> ui_;
    std::unique_ptr<platform::RenderTarget> target_;
    platform::AutoQuality quality_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};
