// Drives the windowed game's frames. On the desktop the loop runs until `frame` returns false,
// then `finish` gives the exit status. A browser page must get control back after every frame,
// so there the page calls `frame` once per display frame and this returns at once (0); `finish`
// runs after the last frame. Whatever the frames use must therefore live in the closures, not
// on the caller's stack.
#pragma once
#include <functional>

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish);
