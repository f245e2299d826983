#include "app/Presentation.h"

#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Screen.h"
#include "platform/io/Log.h"
#include "platform/io/Screenshot.h"
#include "platform/io/Trace.h"
#include "platform/ui/Font.h"

Presentation::Presentation(Config config) : config_(std::move(config)), quality_(config_.quality) {
    platform::Screenshot::SetWriter([this](const std::string& path, std::string& error) {
        if (target_) return target_->WritePng(path, error);
        error = "nothing was drawn";
        return false;
    });
    if (config_.headless) return;
    failed_ = !EnsureContext();
    platform::Audio::SetBackend(platform::MixerAudioBackend::Open());
}

Presentation::~Presentation() {
    platform::Audio::SetBackend(nullptr);
    platform::Screenshot::SetWriter(nullptr);
    // GL objects go before the context that holds them.
    target_.reset();
    ui_.reset();
    renderer_.reset();
    window_.reset();
}

bool Presentation::EnsureContext() {
    if (window_) return true;
    if (failed_) return false;
    platform::Window::Config w;
    w.width = config_.width;
    w.height = config_.height;
    w.gles = config_.gles;
    w.visible = !config_.headless;
    window_ = platform::Window::Open(w);
    if (!window_) {
        failed_ = true;
        return false;
    }
    renderer_ = std::make_unique<platform::Renderer>();
    ui_ = std::make_unique<platform::UIRenderer>(platform::Font::Find(config_.contentDirs));
    target_ = std::make_unique<platform::RenderTarget>();
    if (!renderer_->Valid() || !ui_->Valid()) platform::Log::Error("Some shaders did not build");
    return true;
}

void Presentation::Draw(platform::World& world, int width, int height) {
    using Edges = platform::RenderTarget::Edges;
    const bool high = quality_.Tier() == platform::QualityTier::High;
    if (!target_->Bind(width, height, high ? Edges::Multisampled : Edges::Plain)) return;
    renderer_->Draw(world, width, height);
    target_->Resolve();
    ui_->Draw(world, width, height);
}

void Presentation::Pace() {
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
        if (EnsureContext()) Draw(world, width, height);
        platform::Screenshot::WritePending();
        return;
    }
    if (!window_) return;
    Draw(world, width, height);
    platform::Screenshot::WritePending();
    target_->BlitToWindow(window_->DrawableWidth(), window_->DrawableHeight());
    window_->Swap();
}

int Presentation::LastDrawCalls() const {
    return renderer_ ? renderer_->LastFrame().drawCalls + ui_->LastDrawCalls() : 0;
}
