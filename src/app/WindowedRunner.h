// Runs the game in a window: real frame time (or --dt), input from the mouse, touch and keys
// (and the --script, played on game time), until the window is closed (or --seconds of game
// time have passed); --trace writes the same trace as a headless run.
#pragma once
#include "app/Options.h"

// The options as given without --headless.
// Returns the exit status: 0 after a normal run, 1 when no window can be opened, 2 for an
// unreadable script or trace file, 3 for bad content.
int RunWindowed(const Options& options);
