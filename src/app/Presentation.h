// What the player sees of a Game: the window (or, headless, an offscreen context made on the first
// screenshot that is due, so runs without screenshots never touch GL), the 3D renderer at the run's
// quality tier, the interface on top, and screenshots read back from the frame just drawn.
//
// Every GL object of the game lives in one bundle (Gpu), made in one place from what the game
// keeps on the CPU side (meshes, materials, textures, the font): a lost context (a phone's
// browser drops it under memory pressure or in the background) drops the bundle, and a restored
// or re-created one makes it again. A new kind of GL resource belongs in Gpu, nowhere else.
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
        // A window: fitted into the display at 9:16, at most width x height; full screen.
        bool fitDisplay = false;
        bool fullscreen = false;
    };

    explicit Presentation(Config config);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    // Windowed: whether the window opened. Headless: always true until a context fails.
    bool Ok() const { return !failed_; }
    platform::Window* GetWindow() const { return window_.get(); }
    // The render step of the frame: every frame with a window, else only for a due screenshot.
    // Nothing is drawn while the context is lost.
    void Render(platform::World& world);
    // Draw calls of the last frame drawn (3D and interface).
    int LastDrawCalls() const;
    platform::QualityTier Tier() const { return quality_.Tier(); }

    // The context is gone: its objects are let go (no GL call can reach them) and the game is
    // paused until ContextRestored, which makes them again in the restored context and resumes.
    void ContextLost();
    void ContextRestored();
    // Destroys the window's context and makes a new one, by the same two steps (the objects
    // are let go while the old context still holds them). False when no context can be made.
    bool RecreateContext();

private:
    struct Gpu {
        platform::Renderer renderer;
        platform::UIRenderer ui;
        platform::RenderTarget target;
        explicit Gpu(const std::string& fontPath) : ui(fontPath) {}
    };
    bool EnsureContext();
    void MakeGpu();
    void Draw(platform::World& world, int width, int height);
    // Measures the frame that just ended and steps the tier down when the frames are too slow.
    void Pace();

    Config config_;
    bool failed_ = false;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<Gpu> gpu_;
    platform::AutoQuality quality_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};
