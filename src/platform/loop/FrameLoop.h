// One frame of a world, in the order that the game relies on:
//   1. time advances; input is polled (beforeFrame systems)
//   2. fixed steps of 0.02 s, as many as time owes (at most 10; a longer debt is dropped):
//      FixedUpdate, then the fixed-step systems (the physics step and its trigger events)
//   3. Start of every behaviour not started yet (those created during a frame start next frame)
//   4. Update of all behaviours, then routines resume
//   5. LateUpdate (aiming and meshes that follow the frame's movement)
//   6. rendering systems (a window, or a screenshot that is due)
//   7. end of frame: queued and due destructions
// While the game is paused (Pause), a frame stops after step 1: it gives its time back, draws
// (a pause panel over the still scene) and ends; nothing of the world moves.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class FrameLoop {
public:
    explicit FrameLoop(World& world) : world_(world) {}

    std::vector<std::function<void()>> beforeFrame;
    std::vector<std::function<void(float fixedDeltaTime)>> fixedStep;
    std::vector<std::function<void()>> render;

    // Runs one frame whose unscaled length is deltaSeconds; the real-time clock advances by
    // realSeconds (a windowed run's wall clock, which may exceed a clamped game step). Returns
    // false for a paused frame, whose time did not count.
    bool RunFrame(float deltaSeconds) { return RunFrame(deltaSeconds, deltaSeconds); }
    bool RunFrame(float deltaSeconds, double realSeconds);

private:
    World& world_;
};

}  // namespace platform
