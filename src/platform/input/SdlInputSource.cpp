/*
 * Translates one SDL event per Handle call into Input calls, mapping keys through KeyOf and
 * positions through one of two converters, for mouse and for touch. The only state kept between
 * calls is fingers_, changed on finger down and up; later finger events and mouse motion consult
 * it. Events of other kinds are ignored, and only a quit request returns false.
 */
#include "platform/input/SdlInputSource.h"

namespace platform {

std::optional<Key> SdlInputSource::KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_r:
            return Key::R;
        case SDLK_e:
            return Key::E;
        case SDLK_c:
            return Key::C;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back key
            return Key::Escape;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        default:
            return std::nullopt;
    }
}

// Searches by value, since the map is keyed by pointer number; none means the finger is not being
// tracked.
std::optional<int> SdlInputSource::PointerOf(SDL_FingerID finger) const {
    for (const auto& [id, f] : fingers_)
        if (f == finger) return id;
    return std::nullopt;
}

bool SdlInputSource::Handle(const SDL_Event& e, int width, int height, float pixelsPerPoint) {
    // Mouse positions count window points from the top left, so y is scaled before it is flipped:
    // y 100 at 2 pixels a point in a drawable 1280 high gives 1280 - 200 = 1080.
    auto fromMouse = [&](int x, int y) {
        return Vec2{x * pixelsPerPoint, float(height) - y * pixelsPerPoint};
    };
    // Touch positions are fractions of the window, so the drawable size alone scales them.
    auto fromFinger = [&](float x, float y) {
        return Vec2{x * float(width), (1 - y) * float(height)};
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
            // A key kept down makes SDL send repeated key-downs, which must not pass for new
            // presses.
            if (auto key = KeyOf(e.key.keysym.sym); key && !e.key.repeat) Input::PressKey(*key);
            break;
        case SDL_KEYUP:
            if (auto key = KeyOf(e.key.keysym.sym)) Input::ReleaseKey(*key);
            break;
        // SDL also turns touches into mouse events: those are taken from the finger events.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::PressPointer(fromMouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                // Moves first, so that the release happens where the button came up.
                Input::MovePointer(fromMouse(e.button.x, e.button.y));
                Input::ReleasePointer();
            }
            break;
        case SDL_MOUSEMOTION:
            // While a finger holds pointer 0, mouse motion must not drag it away.
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingers_.contains(0))
                Input::MovePointer(fromMouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            if (PointerOf(e.tfinger.fingerId)) break;
            // With 0 and 2 taken, a new finger gets 1.
            int id = 0;  // the lowest number no finger holds
            while (fingers_.contains(id)) ++id;
            fingers_[id] = e.tfinger.fingerId;
            Input::PressPointer(id, fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto id = PointerOf(e.tfinger.fingerId))
                Input::MovePointer(*id, fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto id = PointerOf(e.tfinger.fingerId)) {
                Input::MovePointer(*id, fromFinger(e.tfinger.x, e.tfinger.y));
                Input::ReleasePointer(*id);
                // Only now is the number free for the next finger.
                fingers_.erase(*id);
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace platform
