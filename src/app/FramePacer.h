// Keeps a windowed game from drawing faster than the display can show: each frame starts at
// least one display refresh after the one before. Where vertical sync holds the swap until the
// display is ready the frame already took that long and nothing is waited; where it does not
// (a driver that ignores it, a virtual display) the game would otherwise draw as fast as the
// machine can, burning it on a still screen.
#pragma once
#include <chrono>
#include <optional>

class FramePacer {
public:
    // 60 a second when the display does not say.
    static constexpr double kDefaultRefresh = 60;
    // Drawn on the processor (no GPU), at most this many: each frame costs the processor
    // about as much as the whole game's rules, and it is needed for everything else.
    static constexpr double kSoftwareRefresh = 30;

    // refresh: frames a second of the display; 0 or less for the default.
    void SetRefresh(double refresh);
    // Called between two frames: waits until the next may start.
    void Wait();

private:
    std::chrono::steady_clock::duration period_ =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1 / kDefaultRefresh));
    std::optional<std::chrono::steady_clock::time_point> started_;
};
