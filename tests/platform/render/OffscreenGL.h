// One hidden GL context for the whole test program, on SDL's offscreen driver (Mesa's software
// renderer: no display or GPU needed), and a framebuffer of a chosen size to draw into.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/math/Color.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"

struct Pixel {
    int r, g, b, a;
    // Within tolerance of a colour given in [0, 1] (alpha not compared).
    bool Near(const platform::Color& c, int tolerance = 12) const {
        return std::abs(r - int(c.r * 255)) <= tolerance &&
               std::abs(g - int(c.g * 255)) <= tolerance &&
               std::abs(b - int(c.b * 255)) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

class OffscreenGL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Context()) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            platform::Window::Config config;
            config.visible = false;
            config.width = 64;
            config.height = 64;
            Context() = platform::Window::Open(config);
        }
        ASSERT_NE(Context(), nullptr) << "no offscreen OpenGL context";
    }

    // Sizes the screen and the framebuffer alike and draws into it from now on.
    void Begin(int width, int height) {
        platform::Screen::SetSize(width, height);
        ASSERT_TRUE(target_.Bind(width, height));
    }
    void End() { pixels_ = target_.ReadPixels(); }
    // Pixel (x, y) of the picture read at End, origin bottom left.
    Pixel At(int x, int y) const {
        std::size_t i = (std::size_t(y) * std::size_t(target_.Width()) + std::size_t(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    void TearDown() override { platform::Screen::SetSize(720, 1280); }

    static std::unique_ptr<platform::Window>& Context() {
        static std::unique_ptr<platform::Window> window;
        return window;
    }

    platform::RenderTarget target_;
    std::vector<std::uint8_t> pixels_;
};
