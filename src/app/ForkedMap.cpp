#include "app/ForkedMap.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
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

std::vector<std::string> ForkedMap::Run(std::size_t count, int processes,
                                        const std::function<std::string(std::size_t)>& work) {
    std::vector<std::string> results(count);
    const std::size_t share = static_cast<std::size_t>(processes > 1 ? processes : 1);
    struct Child {
        pid_t pid;
        int fd;
        std::size_t first;
    };
    std::vector<Child> children;
    // What is buffered now must be written once, not once by every process.
    std::cout.flush();
    std::fflush(nullptr);
    for (std::size_t p = 1; p < share && p < count; ++p) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("cannot start a worker process");
        if (pid == 0) {
            ::close(fds[0]);
            int status = 0;
            try {
                std::string out;
                for (std::size_t i = p; i < count; i += share) out += work(i) + "\n";
                if (!WriteAll(fds[1], out)) status = 1;
            } catch (const std::exception& e) {
                std::cerr << "speedgame: worker: " << e.what() << "\n";
                status = 1;
            }
            // No exit handlers or destructors of the parent's objects run twice.
            std::cerr.flush();
            ::_exit(status);
        }
        ::close(fds[1]);
        children.push_back({pid, fds[0], p});
    }
    std::exception_ptr failure;
    try {
        for (std::size_t i = 0; i < count; i += share) results[i] = work(i);
    } catch (...) {
        failure = std::current_exception();
    }
    bool complete = true;
    for (const Child& child : children) {
        std::string text = ReadAll(child.fd);
        ::close(child.fd);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) complete = false;
        std::size_t i = child.first, at = 0;
        for (; i < count && at < text.size(); i += share) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            results[i] = text.substr(at, end - at);
            at = end + 1;
        }
        if (i < count) complete = false;
    }
    if (failure) std::rethrow_exception(failure);
    if (!complete) throw std::runtime_error("a worker process did not finish its share");
    return results;
}
