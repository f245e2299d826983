// Feeds Input from SDL events: the left mouse button and the first finger down drive the
// primary pointer (that finger stays the pointer until it lifts; others are ignored), the keys
// R, E, C, Escape, arrows and WASD go to their keys. Positions become pixels of the drawable,
// origin bottom left, y up.
#pragma once
#include <SDL_events.h>

#include <optional>

#include "platform/input/Input.h"

namespace platform {

class SdlInputSource {
public:
    // drawableWidth/Height: the GL drawable in pixels; pixelsPerPoint: drawable pixels per
    // window point (above 1 on high-DPI screens). Returns false for a quit request.
    bool Handle(const SDL_Event& event, int drawableWidth, int drawableHeight,
                float pixelsPerPoint);

    static std::optional<Key> KeyOf(SDL_Keycode code);

private:
    std::optional<SDL_FingerID> finger_;
};

}  // namespace platform
