// Short vibrations for touch feedback: the phone's vibration in the browser
// (navigator.vibrate, where the browser has it), natively a haptic device's or a game
// controller's rumble where there is one, else nothing. Runs without a window never vibrate.
#pragma once

namespace platform {

class Haptics {
public:
    // The player's vibration switch; on by default.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // A pulse of `seconds`, when enabled and the run has a window.
    static void Pulse(float seconds);
};

}  // namespace platform
