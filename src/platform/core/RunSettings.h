// What the command line asks of one run beyond the content, resolved once by the program before
// the main scene builds and read from here by engine and game alike.
#pragma once
#include <optional>

#include "platform/core/RunContext.h"

namespace platform {

struct RunSettings {
    bool headless = true;      // no window and no sound device
    bool recording = false;    // recording mode whatever the content says
    std::optional<int> level;  // the level to play from the run's start (not saved by itself)
#ifdef __EMSCRIPTEN__
    static constexpr bool kCanQuit = false;  // a page cannot close its own tab
#else
    static constexpr bool kCanQuit = true;
#endif

    static RunSettings& Current() { return RunContext::Get<RunSettings>(); }
};

}  // namespace platform
