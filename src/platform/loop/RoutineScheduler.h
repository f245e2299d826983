// Resumes the routines of one world at one known point of the frame (after Update). Owns every
// started routine's frame: a stopped or ended routine's frame is freed at once, unless it is the
// routine that is running right now, whose frame is freed as soon as it suspends.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"

namespace platform {

class Behaviour;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes over a routine whose first step has already run. Returns a handle that reads as not
    // running when the routine already ended.
    RoutineHandle Adopt(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    // Resumes every routine whose wait is over; routines started during this pass wait for the
    // next frame.
    void ResumeDue();
    std::size_t Count() const { return live_; }

private:
    struct Entry {
        Routine::Handle coroutine;
        Behaviour* owner = nullptr;
        RoutineHandle id;
        WaitRequest wait;
        double until = 0;
        std::int64_t armedFrame = 0;
        bool running = false;
        bool stopRequested = false;
    };

    bool Due(const Entry& e) const;
    void Step(Entry& e);
    void Arm(Entry& e);
    void Finish(Entry& e);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t live_ = 0;
    bool inPass_ = false;
};

}  // namespace platform
