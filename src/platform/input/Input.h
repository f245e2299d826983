// The input state that game code reads each frame: the pointers (the mouse and every finger on
// the screen, each with a number), the keys and the raw directional axes. Pointer 0 is the
// primary pointer: the mouse's first button, or the first finger down. Input sources (SDL events
// or an input script) feed it at the start of a frame.
#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vec2.h"

namespace platform {

enum class Key { R, E, C, Left, Right, Up, Down, W, A, S, D, Escape, Count };

struct Pointer {
    int id = 0;
    Vec2 position;  // screen pixels, origin bottom left, y up
    bool held = false;
    bool wentDown = false;  // this frame
    bool wentUp = false;    // this frame
};

class Input {
public:
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKey(Key key);      // held
    static bool GetKeyUp(Key key);    // went up this frame
    // The primary pointer (pointer 0).
    static bool PointerWentDown();
    static bool PointerWentUp();
    static bool PointerHeld();
    // Screen pixels, origin bottom left, y up.
    static Vec2 PointerPosition();
    // "Horizontal" (left/right arrows, A/D) and "Vertical" (down/up arrows, S/W): -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    // Whether the primary pointer is over an interface element that catches the pointer.
    static bool IsPointerOverUI();
    static bool IsOverUI(Vec2 position);

    // Pointer 0 and every other pointer held or released this frame, by number.
    static const std::vector<Pointer>& Pointers();
    // None when that pointer is neither held nor released this frame (pointer 0 always is).
    static const Pointer* FindPointer(int id);

    // Feeding, by input sources.
    static void BeginFrame();  // forgets last frame's edges
    static void PressPointer(Vec2 position) { PressPointer(0, position); }
    static void MovePointer(Vec2 position) { MovePointer(0, position); }
    static void ReleasePointer() { ReleasePointer(0); }
    static void PressPointer(int id, Vec2 position);
    static void MovePointer(int id, Vec2 position);
    static void ReleasePointer(int id);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void SetOverUIQuery(std::function<bool(Vec2)> query);

    static std::optional<Key> KeyFromName(std::string_view name);
};

}  // namespace platform
