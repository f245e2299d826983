// The window's GL context: desktop OpenGL 3.3 core first, then OpenGL ES 3.0; when neither can
// be made, a message says what the game needs and what the machine's driver offers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/GL.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

using platform::Window;
using ::testing::HasSubstr;

namespace {
std::unique_ptr<Window> Open(bool gles, std::function<bool(Window::ContextKind)> refuse) {
    Window::Config config;
    config.width = 64;
    config.height = 64;
    config.visible = false;
    config.gles = gles;
    config.refuse = std::move(refuse);
    return Window::Open(config);
}
const auto refuseCore = [](Window::ContextKind k) { return k == Window::ContextKind::Core; };
const auto refuseAll = [](Window::ContextKind) { return true; };
}  // namespace

TEST(ContextFallback, WithoutDesktopOpenGlTheWindowDrawsWithOpenGlEs) {
    struct Case {
        const char* what;
        bool gles;
        std::function<bool(Window::ContextKind)> refuse;
        Window::ContextKind kind;
    } cases[] = {
        {"core first", false, nullptr, Window::ContextKind::Core},
        {"core refused", false, refuseCore, Window::ContextKind::Es},
        {"ES asked for", true, nullptr, Window::ContextKind::Es},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::RunContext context;
        const auto window = Open(c.gles, c.refuse);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Kind(), c.kind);
        EXPECT_EQ(platform::gl::IsEs(), c.kind == Window::ContextKind::Es);
        // It draws: a cleared picture reads back in its colour.
        platform::RenderTarget target;
        ASSERT_TRUE(target.Bind(8, 8));
        platform::gl::ClearColor(0, 1, 0, 1);
        platform::gl::Clear(GL_COLOR_BUFFER_BIT);
        const auto pixels = target.ReadPixels();
        ASSERT_EQ(pixels.size(), 8u * 8 * 4);
        EXPECT_EQ(pixels[1], 255);
        EXPECT_EQ(pixels[0], 0);
    }
}

TEST(ContextFallback, WithNeitherContextThePlayerIsToldWhatIsNeededAndWhatTheMachineOffers) {
    struct Case {
        const char* what;
        bool gles;
        const char* needs;
        const char* tried;
    } cases[] = {
        {"both refused", false, "Speed Game needs OpenGL 3.3 or OpenGL ES 3.0 to draw",
         "(OpenGL 3.3 (core profile): refused; OpenGL ES 3.0: refused)"},
        {"ES asked for and refused", true, "Speed Game needs OpenGL ES 3.0 to draw",
         "(OpenGL ES 3.0: refused)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w;  // a context of its own, with the log captured
        LogCapture log;
        EXPECT_FALSE(Open(c.gles, refuseAll));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], HasSubstr(c.needs));
        // The driver's own plain context tells what it offers (Mesa's software renderer here).
        EXPECT_THAT(log.lines[0], HasSubstr("this machine's graphics driver offers OpenGL "));
        EXPECT_THAT(log.lines[0], HasSubstr(c.tried));
    }
}
