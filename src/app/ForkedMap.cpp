/*
 * Deals the indexes out in turn: with a count of 7 and 3 processes, this process takes 0, 3 and 6,
 * one child 1 and 4, the other 2 and 5. Children are started before the parent does its own share,
 * so that all work at once. Each child sends one line per index, in rising order, and the parent
 * puts the lines back by the same stride.
 */
#include "app/ForkedMap.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "app/ForkedWork.h"

std::vector<std::string> ForkedMap::Run(std::size_t count, int processes,
                                        const std::function<std::string(std::size_t)>& work) {
    std::vector<std::string> results(count);
    // Zero or a negative number of processes counts as one, and then no child is started.
    const std::size_t share = static_cast<std::size_t>(processes > 1 ? processes : 1);
    struct Child {
        ForkedWork process;
        std::size_t first;
    };
    std::vector<Child> children;
    // The test against count keeps a child from being forked with no index to work on.
    for (std::size_t p = 1; p < share && p < count; ++p) {
        children.push_back({ForkedWork("worker",
                                       [&, p] {
                                           std::string out;
                                           for (std::size_t i = p; i < count; i += share)
                                               out += work(i) + "\n";
                                           return out;
                                       }),
                            p});
    }
    std::exception_ptr failure;
    try {
        for (std::size_t i = 0; i < count; i += share) results[i] = work(i);
    } catch (...) {
        // Held back until the children have been collected; it then takes precedence over the
        // error for an incomplete share.
        failure = std::current_exception();
    }
    bool complete = true;
    for (Child& child : children) {
        const std::optional<std::string> text = child.process.Finish();
        if (!text) complete = false;
        std::size_t i = child.first, at = 0;
        for (; text && i < count && at < text->size(); i += share) {
            std::size_t end = text->find('\n', at);
            if (end == std::string::npos) break;
            results[i] = text->substr(at, end - at);
            at = end + 1;
        }
        // The index moves on only when a whole line was stored, so a failed child or a text that
        // is too short leaves it below count.
        if (i < count) complete = false;
    }
    if (failure) std::rethrow_exception(failure);
    if (!complete) throw std::runtime_error("a worker process did not finish its share");
    return results;
}
