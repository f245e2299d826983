/*
 * Runs coroutines by frame: each live routine has an entry that owns its coroutine and normally
 * one current place on one of two lists, next-frame waits or all other waits. Adopt arms a new
 * entry, and ResumeDue takes both lists, merges them by start order and steps what is due; Step
 * then either arms the entry again or finishes it. Finish frees the entry for reuse and, during a
 * pass, at once steps the routines that waited for the ended one. The frame count and clocks in
 * the shared Time must have moved on before a pass, since a wait armed in the current frame is not
 * yet due.
 */
#include "platform/loop/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/HandleTable.h"

namespace platform {
namespace {
// Scaled waits compare sums of float frame times: forgive the rounding of those sums.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool RoutineHandle::IsRunning() const {
    // Generation 0 marks a handle that was never given to a routine, so the table is not asked
    // about it.
    return generation_ != 0 && HandleTable::Lookup(slot_, generation_) != nullptr;
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.coroutine) {
            e.coroutine.destroy();
            HandleTable::Release(e.id.slot_);
        }
}

void RoutineScheduler::List::TakeSorted(std::vector<Listed>& into) {
    // Swapping hands the old buffer back for reuse and leaves the list empty, so routines armed
    // during the pass collect there without disturbing the places being walked.
    into.swap(items);
    items.clear();
    if (!sorted)
        std::sort(into.begin(), into.end(),
                  [](const Listed& a, const Listed& b) { return a.order < b.order; });
    sorted = true;
}

RoutineHandle RoutineScheduler::Adopt(Behaviour& owner, Routine routine) {
    Routine::Handle coroutine = routine.Release();
    if (!coroutine) return {};
    if (coroutine.done()) {
        coroutine.destroy();
        return {};
    }
    Entry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        // A deque does not move its elements when it grows at the end, so the Entry pointers held
        // by the lists and the handle table stay valid.
        e = &entries_.emplace_back();
    }
    *e = Entry{};
    HandleTable::Handle handle = HandleTable::Acquire(e);
    e->id = RoutineHandle(handle.slot, handle.generation);
    e->coroutine = coroutine;
    e->owner = &owner;
    // Set before Arm, which copies the order into the list place and reads the wait from the
    // coroutine's promise.
    e->order = ++started_;
    Arm(*e);
    ++owner.routineCount_;
    ++live_;
    return e->id;
}

[[gnu::always_inline]] inline void RoutineScheduler::Arm(Entry& e) {
    const Routine::promise_type& wait = e.coroutine.promise();
    e.armedFrame = time_.frameCount;
    switch (wait.waitKind) {
        case WaitKind::NextFrame:
            nextFrame_.Add(e, ++listings_);
            return;
        case WaitKind::Seconds:
            // The deadline is fixed when the wait begins: at time 10, a wait of 0.5 seconds ends
            // once the scaled clock reaches 10.5, within the epsilon.
            e.until = time_.time + wait.waitSeconds;
            break;
        case WaitKind::Realtime:
            e.until = time_.realtimeSinceStartup + wait.waitSeconds;
            break;
        case WaitKind::Routine:
            break;
    }
    others_.Add(e, ++listings_);
}

bool RoutineScheduler::Due(const Entry& e) const {
    // A wait never ends in the frame in which it began.
    if (e.armedFrame >= time_.frameCount) return false;
    const Routine::promise_type& wait = e.coroutine.promise();
    switch (wait.waitKind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return time_.time + kTimeEpsilon >= e.until;
        case WaitKind::Realtime:
            return time_.realtimeSinceStartup + kTimeEpsilon >= e.until;
        case WaitKind::Routine:
            return !wait.waitTarget.IsRunning();
    }
    return false;
}

[[gnu::always_inline]] inline void RoutineScheduler::Step(Entry& e) {
    // While this is set, Stop only records a request, because a coroutine must not be destroyed
    // while it is executing. The request is honoured below, once it has suspended.
    e.running = true;
    e.coroutine.resume();
    e.running = false;
    if (e.stopRequested || e.coroutine.done())
        Finish(e);
    else
        Arm(e);
}

template <class Pred>
std::vector<RoutineScheduler::Entry*> RoutineScheduler::Collect(Pred&& pred) {
    std::vector<Entry*> found;
    for (Entry& e : entries_)
        if (e.coroutine && pred(e)) found.push_back(&e);
    // Freed entries are reused, so their position in the deque says nothing about when their
    // routines were started.
    std::sort(found.begin(), found.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    return found;
}

void RoutineScheduler::Finish(Entry& e) {
    if (!e.coroutine) return;
    e.coroutine.destroy();
    e.coroutine = {};
    // Released before any waiter is looked at, so the handle already reads as not running when
    // they resume.
    HandleTable::Release(e.id.slot_);
    --e.owner->routineCount_;
    --live_;
    free_.push_back(&e);
    // Outside a pass the waiters stay listed, and a later ResumeDue finds their target no longer
    // running.
    if (!inPass_) return;
    // A routine waiting for this one goes on in the same frame.
    const RoutineHandle ended = e.id;
    auto waits = [&](const Entry& w) {
        return !w.running && w.coroutine.promise().waitKind == WaitKind::Routine &&
               w.coroutine.promise().waitTarget == ended;
    };
    for (Entry* waiter : Collect(waits))
        if (waiter->coroutine && waits(*waiter)) Step(*waiter);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.IsRunning()) return;
    Entry& e = *static_cast<Entry*>(HandleTable::Lookup(handle.slot_, handle.generation_));
    if (e.running)
        e.stopRequested = true;
    else
        Finish(e);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    if (owner.routineCount_ == 0) return;
    for (Entry* e : Collect([&](const Entry& x) { return x.owner == &owner; }))
        if (e->coroutine) Stop(e->id);
}

void RoutineScheduler::ResumeDue() {
    inPass_ = true;
    nextFrame_.TakeSorted(passNext_);
    others_.TakeSorted(passOthers_);
    // Both lists in the order the routines were started, as one.
    std::size_t i = 0, j = 0;
    while (i < passNext_.size() || j < passOthers_.size()) {
        // Merges two sorted lists: orders 2 and 5 on one and 3 on the other are visited as 2, 3,
        // 5.
        const bool fromNext = j == passOthers_.size() ||
                              (i < passNext_.size() && passNext_[i].order < passOthers_[j].order);
        const Listed place = fromNext ? passNext_[i++] : passOthers_[j++];
        Entry& e = *place.entry;
        // A routine already stepped as a waiter in this pass has been listed again under a new
        // mark, so its old place is skipped and it is not resumed twice.
        if (!e.coroutine || e.listed != place.listed) continue;
        // On the next-frame list it waits for a later frame, whatever its promise says.
        if (fromNext ? e.armedFrame < time_.frameCount : Due(e))
            Step(e);
        else  // started or armed again in this frame
            (fromNext ? nextFrame_ : others_).Add(e, ++listings_);
    }
    inPass_ = false;
}

}  // namespace platform
