// The hidden window whose GL context a drawing benchmark draws in, on SDL's offscreen driver
// unless the environment chooses another: opened on first use, kept for the program's life.
#pragma once
#include <cstdlib>
#include <memory>

#include "platform/render/Window.h"

inline platform::Window& BenchWindow() {
    static std::unique_ptr<platform::Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::Window::Config config;
        config.visible = false;
        return platform::Window::Open(config);
    }();
    if (!window) std::abort();
    return *window;
}
