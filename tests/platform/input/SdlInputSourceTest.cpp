// SDL events into the input state: mouse and fingers as numbered pointers, y flipped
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

TEST_F(SdlInputSourceTest, EachFingerKeepsItsOwnPointerAndTheFirstIsThePrimary) {
    auto at = [](float x, float y) { return Vec2{kWidth * x, kHeight * (1 - y)}; };
    Send(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), at(0.25f, 0.75f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is pointer 1
    ASSERT_NE(Input::FindPointer(1), nullptr);
    EXPECT_TRUE(Input::FindPointer(1)->wentDown);
    EXPECT_FALSE(Input::PointerWentDown());
    Send(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
    EXPECT_EQ(Input::FindPointer(1)->position, at(0.8f, 0.8f));
    EXPECT_EQ(Input::PointerPosition(), at(0.25f, 0.75f)) << "the primary stays where it is";
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));  // the first lifts: only pointer 0 ends
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_TRUE(Input::FindPointer(1)->held);
    Send(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));  // a new finger takes the free number 0
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), at(0.1f, 0.1f));
    Send(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    EXPECT_TRUE(Input::FindPointer(1)->wentUp);
    EXPECT_TRUE(Input::PointerHeld());
    Send(Finger(SDL_FINGERMOTION, 8, 0.3f, 0.3f));  // a lifted finger moves nothing
    EXPECT_EQ(Input::FindPointer(1), nullptr);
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
