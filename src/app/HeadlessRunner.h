// Runs the game without a window: fixed frame step, input from a script, a JSON-lines trace.
#pragma once
#include "app/Options.h"

// The options as --headless gives them (options.headless set, the one flag a run reads).
// Returns the exit status: 0 after a normal run, 2 for an unreadable script, 3 for bad content.
int RunHeadless(const Options& options);
