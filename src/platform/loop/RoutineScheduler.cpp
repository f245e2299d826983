#include "platform/loop/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace platform {
namespace {
// Handle slots are shared by all schedulers, so a handle can be asked whether it still runs.
struct Slot {
    void* entry = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
// Scaled waits compare sums of float frame times: forgive the rounding of those sums.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool RoutineHandle::IsRunning() const {
    if (generation_ == 0) return false;
    const auto& slots = Slots();
    return slot_ < slots.size() && slots[slot_].generation == generation_ && slots[slot_].entry;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->coroutine) {
            e->coroutine.destroy();
            auto& slot = Slots()[e->id.slot_];
            slot.entry = nullptr;
            ++slot.generation;
            FreeSlots().push_back(e->id.slot_);
        }
}

RoutineHandle RoutineScheduler::Adopt(Behaviour& owner, Routine routine) {
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) return {};
    if (coroutine.done()) {
        coroutine.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>();
    auto& slots = Slots();
    std::uint32_t slot;
    if (!FreeSlots().empty()) {
        slot = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot].entry = entry.get();
    entry->id = RoutineHandle(slot, slots[slot].generation);
    entry->coroutine = coroutine;
    entry->owner = &owner;
    Arm(*entry);
    ++owner.routineCount_;
    ++live_;
    RoutineHandle id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
}

void RoutineScheduler::Arm(Entry& e) {
    e.wait = e.coroutine.promise().wait;
    e.armedFrame = time_.frameCount;
    switch (e.wait.kind) {
        case WaitRequest::Kind::Seconds:
            e.until = time_.time + e.wait.seconds;
            break;
        case WaitRequest::Kind::Realtime:
            e.until = time_.realtimeSinceStartup + e.wait.seconds;
            break;
        default:
            break;
    }
}

bool RoutineScheduler::Due(const Entry& e) const {
    // A wait never ends in the frame in which it began.
    if (e.armedFrame >= time_.frameCount) return false;
    switch (e.wait.kind) {
        case WaitRequest::Kind::NextFrame:
            return true;
        case WaitRequest::Kind::Seconds:
            return time_.time + kTimeEpsilon >= e.until;
        case WaitRequest::Kind::Realtime:
            return time_.realtimeSinceStartup + kTimeEpsilon >= e.until;
        case WaitRequest::Kind::Routine:
            return !e.wait.target.IsRunning();
    }
    return false;
}

void RoutineScheduler::Step(Entry& e) {
    e.running = true;
    e.coroutine.resume();
    e.running = false;
    if (e.stopRequested || e.coroutine.done())
        Finish(e);
    else
        Arm(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (!e.coroutine) return;
    e.coroutine.destroy();
    e.coroutine = {};
    auto& slot = Slots()[e.id.slot_];
    slot.entry = nullptr;
    ++slot.generation;
    FreeSlots().push_back(e.id.slot_);
    --e.owner->routineCount_;
    --live_;
    if (!inPass_) return;
    // A routine waiting for this one goes on in the same frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& waiter = *entries_[i];
        if (waiter.coroutine && !waiter.running && waiter.wait.kind == WaitRequest::Kind::Routine &&
            waiter.wait.target == e.id)
            Step(waiter);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.IsRunning()) return;
    Entry& e = *static_cast<Entry*>(Slots()[handle.slot_].entry);
    if (e.running)
        e.stopRequested = true;
    else
        Finish(e);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.coroutine && e.owner == &owner) Stop(e.id);
    }
}

void RoutineScheduler::ResumeDue() {
    inPass_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.coroutine && !e.running && Due(e)) Step(e);
    }
    inPass_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->coroutine; });
}

}  // namespace platform
