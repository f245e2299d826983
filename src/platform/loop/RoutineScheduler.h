// Resumes the routines of one world at one known point of the frame (after Update), in the order
// they were started. Owns every started routine's frame: a stopped or ended routine's frame is
// freed at once, unless it is the routine that is running right now, whose frame is freed as soon
// as it suspends. Routines waiting for the next frame sit on a ready list of their own, so that a
// frame's pass touches only what waits and nothing is removed but a routine that ended.
#pragma once
#include <cstdint>
#include <deque>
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
    // What a frame's pass reads first.
    struct Entry {
        Routine::Handle coroutine;  // none while the entry is free
        std::int64_t armedFrame = 0;
        std::uint32_t order = 0;   // when it was started: the order of resumption
        std::uint32_t listed = 0;  // names its current place on a list (stale ones live a frame)
        bool running = false;
        bool stopRequested = false;
        Behaviour* owner = nullptr;
        RoutineHandle id;
        double until = 0;
    };
    // A place on a list; stale once the entry was listed again or ended.
    struct Listed {
        Entry* entry;
        std::uint32_t order;
        std::uint32_t listed;
    };
    struct List {
        std::vector<Listed> items;
        bool sorted = true;  // by order
        [[gnu::always_inline]] void Add(Entry& e, std::uint32_t mark) {
            if (!items.empty() && items.back().order > e.order) sorted = false;
            e.listed = mark;
            items.push_back({&e, e.order, mark});
        }
        void TakeSorted(std::vector<Listed>& into);
    };

    bool Due(const Entry& e) const;
    void Step(Entry& e);
    void Arm(Entry& e);
    void Finish(Entry& e);
    // The live entries that satisfy pred, in the order they were started.
    template <class Pred>
    std::vector<Entry*> Collect(Pred&& pred);

    const Time& time_;
    std::deque<Entry> entries_;  // by value; an entry keeps its place while its routine lives
    std::vector<Entry*> free_;
    List nextFrame_;  // waiting for a later frame
    List others_;     // waiting for seconds or for another routine
    std::vector<Listed> passNext_, passOthers_;
    std::uint32_t started_ = 0;
    std::uint32_t listings_ = 0;
    std::size_t live_ = 0;
    bool inPass_ = false;
};

}  // namespace platform
