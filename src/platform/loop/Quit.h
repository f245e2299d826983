// A request from inside the game to end the run (a menu's QUIT): the runner ends it after the
// frame, as it does when the window is closed, saving as at every end.
#pragma once
#include "platform/core/RunContext.h"

namespace platform {

class Quit {
public:
    static void Ask() { State() = true; }
    static bool Asked() { return State(); }

private:
    struct Flag {
        bool asked = false;
    };
    static bool& State() { return RunContext::Get<Flag>().asked; }
};

}  // namespace platform
