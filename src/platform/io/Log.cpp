/*
 * Passes each message, on the caller's stack, to the sinks in one process-wide list, which AddSink
 * and RemoveSink edit by key.
 */
#include "platform/io/Log.h"

#include <utility>
#include <vector>

namespace platform {
namespace {
struct SinkEntry {
    int key;
    Log::Sink sink;
};
// A local static is built on first use, so sinks can be added during static initialization.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextKey = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, const std::string& message) {
    // Copy: a sink may add or remove sinks while it runs.
    auto sinks = Sinks();
    // A sink removed during this loop still gets the message; one added waits for the next.
    for (auto& entry : sinks) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
    int key = nextKey++;
    Sinks().push_back({key, std::move(sink)});
    return key;
}

void Log::RemoveSink(int key) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [key](const SinkEntry& e) { return e.key == key; });
}

}  // namespace platform
