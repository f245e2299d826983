// One piece of work run in a forked process of its own, its text handed back through a pipe.
// The child runs the work and nothing else: it leaves with _exit, so that no exit handler or
// destructor of the parent's objects runs twice.
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

class ForkedWork {
public:
    // Starts work in a child process (what standard output holds is flushed first, so that it
    // is written once, not once by every process). Throws std::runtime_error naming `what` when
    // the process cannot be started; an exception thrown by work is written to standard error
    // as "speedgame: <what>: <cause>" and fails the child.
    ForkedWork(const std::string& what, const std::function<std::string()>& work);
    ForkedWork(ForkedWork&& other) noexcept;
    ForkedWork& operator=(ForkedWork&&) = delete;
    ForkedWork(const ForkedWork&) = delete;
    ForkedWork& operator=(const ForkedWork&) = delete;
    // Waits for a child that was not finished.
    ~ForkedWork();

    // Waits for the child: the text its work returned, or none when it failed.
    std::optional<std::string> Finish();

private:
    pid_t pid_ = -1;
    int fd_ = -1;  // the read end of the child's pipe; -1 once finished
};
