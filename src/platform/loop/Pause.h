// Why the game stands still: the page or window is hidden, the window lost its focus, the GL
// context is lost, or a panel asks for it. Any one reason pauses; play resumes once none is
// left. While paused a frame polls input (and a panel's buttons) and draws, but game time, the
// world's behaviours and routines, physics and sound stand still. Held per run.
#pragma once
#include <functional>
#include <string_view>

namespace platform {

enum class PauseReason { Hidden, Unfocused, ContextLost, Panel, Count };

class Pause {
public:
    // Told of every change of a reason: the reason, whether it now holds, and whether the game
    // as a whole is paused after it.
    using Listener = std::function<void(PauseReason reason, bool on, bool paused)>;

    // Does nothing when the reason already is as asked.
    static void Set(PauseReason reason, bool on);
    static bool Has(PauseReason reason);
    // Whether any reason holds.
    static bool Active();
    // Whether `reason` holds and no other does.
    static bool OnlyFor(PauseReason reason);
    // Listeners live as long as the run; they are called in the order they were added.
    static void Listen(Listener listener);
    // "hidden", "unfocused", "context", "panel".
    static std::string_view Name(PauseReason reason);
};

}  // namespace platform
