// SDL events into the input state: mouse and the first finger as the primary pointer, y flipped
// to the bottom-left origin and scaled to drawable pixels, keys to their keys.
#include <gtest/gtest.h>

#include "platform/core/RunContext.h"
#include "platform/input/SdlInputSource.h"

using namespace platform;

namespace {
constexpr int kWidth = 1440, kHeight = 2560;  // drawable pixels of a 720x1280 window
constexpr float kScale = 2;

class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSource source;
    platform::RunContext context;  // input state of this test alone
    bool Send(SDL_Event e) {
        Input::BeginFrame();
        return source.Handle(e, kWidth, kHeight, kScale);
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};
}  // namespace

TEST_F(SdlInputSourceTest, TheMouseButtonIsThePointerInDrawablePixelsFromTheBottomLeft) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{200, kHeight - 400}));
    Send(Mouse(SDL_MOUSEBUTTONUP, 110, 200));
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlInputSourceTest, TheFirstFingerStaysThePointerUntilItLifts) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{kWidth * 0.25f, kHeight * 0.25f}));
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
    Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{kWidth * 0.25f, kHeight * 0.25f}));
    Send(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{kWidth * 0.5f, kHeight * 0.5f}));
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_TRUE(Input::PointerWentUp());
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // now another finger may take over
    EXPECT_TRUE(Input::PointerWentDown());
}

TEST_F(SdlInputSourceTest, MouseEventsThatSdlMakesFromTouchesAreNotCountedTwice) {
    SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    e.button.which = SDL_TOUCH_MOUSEID;
    Send(e);
    EXPECT_FALSE(Input::PointerWentDown());
}

TEST_F(SdlInputSourceTest, KeysDriveKeysAndAxesAndQuitEndsTheRun) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_d;
    Send(down);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    down.key.keysym.sym = SDLK_c;
    Send(down);
    EXPECT_TRUE(Input::GetKeyDown(Key::C));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Send(quit));
}
