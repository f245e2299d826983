// Routines: C++20 coroutines run by the frame loop and owned by a behaviour. Starting one runs
// it up to its first wait before the starting call returns; a routine waits with
//   co_await NextFrame();  co_await WaitSeconds(s);  co_await WaitRealtime(s);
//   co_await StartRoutine(IOther());   // resumes when that routine has ended
#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/loop/Coroutine.h"

namespace platform {

// Names a started routine; stays valid (and reads as not running) after the routine ends.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation)
        : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: none
};

enum class WaitKind { NextFrame, Seconds, Realtime, Routine };

class Routine {
public:
    struct promise_type {
        // The current wait, written by the awaiter as the routine suspends: only what it needs.
        WaitKind waitKind = WaitKind::NextFrame;
        double waitSeconds = 0;
        RoutineHandle waitTarget;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};
struct TimeAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};
struct RoutineAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = WaitKind::Routine;
        h.promise().waitTarget = target;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::NextFrameAwaiter NextFrame() { return {}; }
// Scaled seconds; resumes on the first later frame at which they have passed.
inline detail::TimeAwaiter WaitSeconds(double seconds) { return {WaitKind::Seconds, seconds}; }
inline detail::TimeAwaiter WaitRealtime(double seconds) { return {WaitKind::Realtime, seconds}; }
inline detail::RoutineAwaiter operator co_await(RoutineHandle handle) { return {handle}; }

}  // namespace platform
