/*
 * Forks a child whose only link back is a pipe: the child writes its whole text and exits, and the
 * parent reads to end of file and then collects the exit status. A text counts only when the child
 * left normally with status 0. The parent's read end doubles as the mark of an unfinished child,
 * which the move constructor, the destructor and Finish all rely on.
 */
#include "app/ForkedWork.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace {
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    // A pipe may take only part of a long text per write, so the loop goes on from the bytes
    // already accepted.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}
}  // namespace

ForkedWork::ForkedWork(const std::string& what, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a " + what);
    std::cout.flush();
    // Flushes every C output stream. Text left in a buffer would be copied by the fork and could
    // be written by both processes.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error("cannot start a " + what + " process");
    }
    if (pid_ == 0) {
        ::close(fds[0]);
        int status = 0;
        try {
            if (!WriteAll(fds[1], work())) status = 1;
        } catch (const std::exception& e) {
            std::cerr << "speedgame: " << what << ": " << e.what() << "\n";
            status = 1;
        }
        std::cerr.flush();
        ::_exit(status);
    }
    ::close(fds[1]);
    // With the parent's copy of the write end closed, the child holds the last one, and its exit
    // gives ReadAll the end of file it waits for.
    fd_ = fds[0];
}

// The source is left with -1 in both fields, so its destructor does not wait for a child it no
// longer owns.
ForkedWork::ForkedWork(ForkedWork&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), fd_(std::exchange(other.fd_, -1)) {}

ForkedWork::~ForkedWork() {
    if (fd_ >= 0) Finish();
}

std::optional<std::string> ForkedWork::Finish() {
    if (fd_ < 0) return std::nullopt;
    // Reading comes before waiting: a child with more text than the pipe holds blocks in write
    // until someone reads, and waiting for it first would never end.
    std::string text = ReadAll(fd_);
    ::close(fd_);
    fd_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}
