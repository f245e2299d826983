#include "platform/loop/FrameLoop.h"

#include "platform/loop/Pause.h"

namespace platform {
namespace {
constexpr double kFixedEpsilon = 1e-7;
// A frame catches up at most this many fixed steps (0.2 s of game time at 0.02 s). Time owed
// beyond them is dropped: a stalled or absurdly long frame must not hang the game in steps.
constexpr int kMostFixedSteps = 10;
}  // namespace

bool FrameLoop::RunFrame(float deltaSeconds, double realSeconds) {
    Time& time = world_.GetTime();
    const Time before = time;
    ++time.frameCount;
    time.unscaledDeltaTime = deltaSeconds;
    time.deltaTime = deltaSeconds * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += deltaSeconds;
    time.realtimeSinceStartup += realSeconds;
    for (auto& system : beforeFrame) system();
    // Input may pause the game (a key, a hidden window): then this frame never happened for
    // the world, though it is drawn.
    if (Pause::Active()) {
        time = before;
        for (auto& system : render) system();
        world_.EndOfFrame();
        return false;
    }

    time.fixedAccumulator += time.deltaTime;
    for (int steps = 0;
         time.fixedDeltaTime > 0 && time.fixedAccumulator + kFixedEpsilon >= time.fixedDeltaTime;
         ++steps) {
        if (steps == kMostFixedSteps) {
            time.fixedAccumulator = 0;
            break;
        }
        time.fixedAccumulator -= time.fixedDeltaTime;
        world_.FixedUpdateAll();
        for (auto& system : fixedStep) system(time.fixedDeltaTime);
    }

    world_.StartPending();
    world_.UpdateAll();
    world_.Routines().ResumeDue();
    world_.LateUpdateAll();
    for (auto& system : render) system();
    world_.EndOfFrame();
    return true;
}

}  // namespace platform
