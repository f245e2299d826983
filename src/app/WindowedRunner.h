// Runs the game in a window: real frame time (or --dt), input from the mouse, touch and keys,
// until the window is closed (or --seconds of game time have passed).
#pragma once
#include "app/Options.h"

// Returns the exit status: 0 after a normal run, 1 when no window can be opened, 3 for bad content.
int RunWindowed(const Options& options);
