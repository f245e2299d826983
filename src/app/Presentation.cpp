/*
 * Turns the game's World into pixels: on a window every frame, or offscreen when a screenshot is
 * due. Render first times the last frame, then draws into the render target, writes the pending
 * screenshots from it and copies it to the window. The window and the GL bundle have separate
 * lives: a window without a bundle means that the context is lost, and the game stays paused until
 * the bundle is made again.
 */
#include "app/Presentation.h"

#include "app/Icon.h"
#include "platform/core/Screen.h"
#include "platform/io/Log.h"
#include "platform/io/Screenshot.h"
#include "platform/io/Trace.h"
#include "platform/loop/Pause.h"
#include "platform/ui/Font.h"

namespace {
constexpr int kWindowIcon = 64;  // pixels: the desktop scales it
}

Presentation::Presentation(Config config) : config_(std::move(config)), quality_(config_.quality) {
    // The writer captures `this`, which is why the destructor takes it out again. It looks at gpu_
    // when called, so it follows a bundle that was dropped or remade.
    platform::Screenshot::SetWriter([this](const std::string& path, std::string& error) {
        if (gpu_) return gpu_->target.WritePng(path, error);
        error = "nothing was drawn";
        return false;
    });
    if (config_.headless) return;
    failed_ = !EnsureContext();
}

Presentation::~Presentation() {
    platform::Screenshot::SetWriter(nullptr);
    // GL objects go before the context that holds them.
    gpu_.reset();
    window_.reset();
}

// A failed opening is remembered and not tried again, so later screenshots of a headless run don't
// repeat it. True promises a window only: gpu_ may still be empty after a lost context.
bool Presentation::EnsureContext() {
    if (window_) return true;
    if (failed_) return false;
    platform::Window::Config w;
    w.width = config_.width;
    w.height = config_.height;
    w.gles = config_.gles;
    w.visible = !config_.headless;
    w.fitDisplay = config_.fitDisplay;
    w.fullscreen = config_.fullscreen;
    window_ = platform::Window::Open(w);
    if (!window_) {
        failed_ = true;
        return false;
    }
    MakeGpu();
    // DrawIcon needs a current GL context, so this waits until the window is open.
    if (w.visible) window_->SetIcon(DrawIcon(config_.contentDirs, kWindowIcon), kWindowIcon);
    return true;
}

// A shader that did not build is only logged; the bundle is kept and frames go on.
void Presentation::MakeGpu() {
    gpu_ = std::make_unique<Gpu>(platform::Font::Find(config_.contentDirs));
    if (!gpu_->renderer.Valid() || !gpu_->ui.Valid())
        platform::Log::Error("Some shaders did not build");
}

void Presentation::ContextLost() {
    // A second report of the same loss, or one before any context was made, changes nothing.
    if (!gpu_) return;
    gpu_.reset();
    platform::Log::Warn("The OpenGL context is lost: the game waits for it to come back");
    platform::Pause::Set(platform::PauseReason::ContextLost, true);
}

void Presentation::ContextRestored() {
    if (!window_ || gpu_) return;
    // The objects are made before the pause is lifted, so the first frame that plays finds them.
    MakeGpu();
    platform::Log::Info("The OpenGL context is back: everything drawn is made again");
    platform::Pause::Set(platform::PauseReason::ContextLost, false);
}

// When the window can't make a new context, the bundle stays empty and the pause stays set.
bool Presentation::RecreateContext() {
    if (!EnsureContext()) return false;
    ContextLost();
    if (!window_->RecreateContext()) return false;
    ContextRestored();
    return true;
}

void Presentation::Draw(platform::World& world, int width, int height) {
    using Edges = platform::RenderTarget::Edges;
    // Read once, so smooth edges and shadows change together within a frame.
    const bool high = quality_.Tier() == platform::QualityTier::High;
    if (!gpu_->target.Bind(width, height, high ? Edges::Smooth : Edges::Plain)) return;
    gpu_->renderer.SetShadows(high);
    gpu_->renderer.Draw(world, width, height);
    gpu_->target.Resolve();
    gpu_->ui.Draw(world, width, height);
}

void Presentation::Pace() {
    // A paused game's frames come at the pause's pace, not the game's: they tell nothing.
    if (platform::Pause::Active()) {
        // Forgetting the time keeps the pause out of the measurements: after a pause of 10 s the
        // next frame would otherwise count as one that took 10 s.
        lastFrame_.reset();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (lastFrame_) {
        const std::chrono::duration<double> took = now - *lastFrame_;
        if (quality_.Frame(took.count() + config_.slowFrames))
            platform::Trace::Emit("quality",
                                  {{"from", platform::QualityName(platform::QualityTier::High)},
                                   {"to", platform::QualityName(quality_.Tier())}});
    }
    lastFrame_ = now;
}

void Presentation::Render(platform::World& world) {
    Pace();
    const int width = platform::Screen::Width(), height = platform::Screen::Height();
    if (config_.headless) {
        if (!platform::Screenshot::HasPending()) return;
        if (EnsureContext() && gpu_) Draw(world, width, height);
        // Runs even when no context could be made: the writer then answers "nothing was drawn", so
        // the request is not left pending.
        platform::Screenshot::WritePending();
        return;
    }
    // Out of sight (minimised, hidden) nothing is drawn.
    if (!window_ || !gpu_ || platform::Pause::Has(platform::PauseReason::Hidden)) return;
    Draw(world, width, height);
    platform::Screenshot::WritePending();
    // Screenshots are read from the target, so they have the Screen's size whatever size the
    // window's drawable has.
    gpu_->target.BlitToWindow(window_->DrawableWidth(), window_->DrawableHeight());
    window_->Swap();
}

int Presentation::LastDrawCalls() const {
    return gpu_ ? gpu_->renderer.LastFrame().drawCalls + gpu_->ui.LastDrawCalls() : 0;
}
