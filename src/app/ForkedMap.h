// Spreads independent pieces of work over forked processes. A game keeps its run state per
// process (the trace, the log's sinks, the current run context), so plays in two processes
// cannot disturb each other, where two threads could.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ForkedMap {
public:
    // work(i) for every i below count, shared out over `processes` processes (this one
    // among them); the results in order of i. A result must not hold a newline. Throws
    // std::runtime_error when a process cannot be started or did not finish its share.
    static std::vector<std::string> Run(std::size_t count, int processes,
                                        const std::function<std::string(std::size_t)>& work);
};
