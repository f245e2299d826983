#include "platform/loop/FrameLoop.h"

namespace platform {
namespace {
constexpr double kFixedEpsilon = 1e-7;
}

void FrameLoop::RunFrame(float deltaSeconds) {
    Time& time = world_.GetTime();
    ++time.frameCount;
    time.unscaledDeltaTime = deltaSeconds;
    time.deltaTime = deltaSeconds * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += deltaSeconds;
    time.realtimeSinceStartup += deltaSeconds;
    for (auto& system : beforeFrame) system();

    time.fixedAccumulator += time.deltaTime;
    while (time.fixedDeltaTime > 0 &&
           time.fixedAccumulator + kFixedEpsilon >= time.fixedDeltaTime) {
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
}

}  // namespace platform
