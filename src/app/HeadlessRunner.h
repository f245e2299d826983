// Runs the game without a window: fixed frame step, input from a script, a JSON-lines trace.
#pragma once
#include <functional>

#include "app/Options.h"

class Game;

// Called after each frame with the game and the game time the frame started at (the trace's):
// what a test reads of a run that the trace does not tell.
using FrameObserver = std::function<void(Game&, double t)>;

// The options as --headless gives them (options.headless set, the one flag a run reads).
// Returns the exit status: 0 after a normal run, 2 for an unreadable script, 3 for bad content.
int RunHeadless(const Options& options, const FrameObserver& afterFrame = nullptr);
