#include "app/FramePacer.h"

#include <thread>

void FramePacer::SetRefresh(double refresh) {
    period_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1 / (refresh > 0 ? refresh : kDefaultRefresh)));
}

void FramePacer::Wait() {
    // Counted from when the last frame started, not on a fixed schedule: a frame held by
    // vertical sync sets the phase, and a slow frame is not made up for by a burst.
    if (started_) std::this_thread::sleep_until(*started_ + period_);
    started_ = std::chrono::steady_clock::now();
}
