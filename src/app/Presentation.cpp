/*
 * Draws the world and then the interface into an offscreen target, from which screenshots are
 * written and, with a window, the picture is copied to the screen. EnsureContext makes the window
 * and the three drawing objects together, at once for a windowed run and on demand for a headless
 * one. The screenshot writer and the audio backend are set class-wide, so the destructor takes
 * both back.
 */
#include "app/Presentation.h"

#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Screen.h"
#include "platform/io/Log.h"
#include "platform/io/Screenshot.h"
#include "platform/ui/Font.h"

Presentation::Presentation(Config config) : config_(std::move(config)) {
    // The writer holds a pointer to this object, so it must be cleared before the object goes.
    // Until a context exists there is no target to read, and the writer reports that as its error.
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
    // The window goes last because it owns the context these objects were made in.
    ui_.reset();
    renderer_.reset();
    window_.reset();
}

bool Presentation::EnsureContext() {
    if (window_) return true;
    // A failed attempt is remembered, so later screenshots do not try to open a context again.
    if (failed_) return false;
    platform::Window::Config w;
    w.width = config_.width;
    w.height = config_.height;
    w.gles = config_.gles;
    // A headless context is still a Window, only an invisible one.
    w.visible = !config_.headless;
    window_ = platform::Window::Open(w);
    if (!window_) {
        failed_ = true;
        return false;
    }
    renderer_ = std::make_unique<platform::Renderer>();
    ui_ = std::make_unique<platform::UIRenderer>(platform::Font::Find(config_.contentDirs));
    target_ = std::make_unique<platform::RenderTarget>();
    // Only logged: the context still counts as open, and Ok() stays true.
    if (!renderer_->Valid() || !ui_->Valid()) platform::Log::Error("Some shaders did not build");
    return true;
}

void Presentation::Draw(platform::World& world, int width, int height) {
    if (!target_->Bind(width, height)) return;
    renderer_->Draw(world, width, height);
    ui_->Draw(world, width, height);
}

void Presentation::Render(platform::World& world) {
    const int width = platform::Screen::Width(), height = platform::Screen::Height();
    if (config_.headless) {
        if (!platform::Screenshot::HasPending()) return;
        if (EnsureContext()) Draw(world, width, height);
        // Called even when no context could be made; the writer then finds no target.
        platform::Screenshot::WritePending();
        return;
    }
    if (!window_) return;
    Draw(world, width, height);
    // Screenshots come from the target, so they have its size and not the window's. The copy to
    // the window follows, to its current drawable size, which may differ from the size drawn.
    platform::Screenshot::WritePending();
    target_->BlitToWindow(window_->DrawableWidth(), window_->DrawableHeight());
    window_->Swap();
}

int Presentation::LastDrawCalls() const {
    // Both renderers are made in the same call, so testing one is enough; before that the count is
    // 0.
    return renderer_ ? renderer_->LastFrame().drawCalls + ui_->LastDrawCalls() : 0;
}
