// Feeds Input from SDL events: the left mouse button drives pointer 0; each finger down takes
// the lowest pointer number no other finger holds (so the first finger is the primary pointer)
// and keeps it until it lifts. The keys R, E, C, Escape (and a phone's back key), arrows and WASD
// go to their keys.
// Positions become pixels of the drawable, origin bottom left, y up.
#pragma once
#include <SDL_events.h>

#include <map>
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
    std::optional<int> PointerOf(SDL_FingerID finger) const;

    std::map<int, SDL_FingerID> fingers_;  // pointer number -> the finger holding it
};

}  // namespace platform
