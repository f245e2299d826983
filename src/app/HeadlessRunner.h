// Runs the game without a window: fixed frame step, input from a script, a JSON-lines trace.
#pragma once
#include "app/Options.h"

// Returns the exit status: 0 after a normal run, 2 for an unreadable script, 3 for bad content.
int RunHeadless(const Options& options);
