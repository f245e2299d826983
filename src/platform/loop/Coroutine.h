// The coroutine support routines are built on: <coroutine>, or, where the standard library
// predates it (libc++ 13, as in Debian's emscripten), its experimental forerunner, which has
// the same types under another namespace.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
