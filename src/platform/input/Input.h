// The input state that game code reads each frame: the primary pointer (first mouse button or
// the first finger down), the keys and the raw directional axes. Input sources (SDL events or an
// input script) feed it at the start of a frame.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/math/Vec2.h"

namespace platform {

enum class Key { R, E, C, Left, Right, Up, Down, W, A, S, D, Escape, Count };

class Input {
public:
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKey(Key key);      // held
    static bool GetKeyUp(Key key);    // went up this frame
    static bool PointerWentDown();
    static bool PointerWentUp();
    static bool PointerHeld();
    // Screen pixels, origin bottom left, y up.
    static Vec2 PointerPosition();
    // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    // Whether the pointer is over an interface element that catches the pointer.
    static bool IsPointerOverUI();

    // Feeding, by input sources.
    static void BeginFrame();  // forgets last frame's edges
    static void PressPointer(Vec2 position);
    static void MovePointer(Vec2 position);
    static void ReleasePointer();
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void SetOverUIQuery(std::function<bool(Vec2)> query);

    static std::optional<Key> KeyFromName(std::string_view name);
};

}  // namespace platform
