// The clocks of a world. Scaled time drives movement and WaitSeconds; unscaled time is the
// frame time before the time scale, and realtime is the wall clock when windowed (unclamped,
// even when a stalled frame's game step is) and the sum of fixed steps when headless or with
// --dt, so those runs stay reproducible.
#pragma once
#include <cstdint>

namespace platform {

struct Time {
    float deltaTime = 0;          // scaled frame time, seconds
    float unscaledDeltaTime = 0;  // frame time before the time scale
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double time = 0;                  // scaled seconds since the world began
    double unscaledTime = 0;          // unscaled seconds since the world began
    double realtimeSinceStartup = 0;  // see above
    std::int64_t frameCount = 0;      // frames begun so far; the first frame is 1
    double fixedAccumulator = 0;      // scaled time not yet covered by fixed steps
};

}  // namespace platform
