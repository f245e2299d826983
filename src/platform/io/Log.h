// The platform log: every diagnostic and error line of the game goes through here, and each
// installed sink (stderr, the headless trace, a test's capture) sees it verbatim.
#pragma once
#include <functional>
#include <string>

namespace platform {

enum class LogLevel { Info, Warn, Error };

const char* LogLevelName(LogLevel level);  // "info", "warn", "error"

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warn(const std::string& message) { Write(LogLevel::Warn, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);

    // Returns a key for RemoveSink. Sinks are called in the order they were added.
    static int AddSink(Sink sink);
    static void RemoveSink(int key);
};

// Adds a sink for the lifetime of the object.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : key_(Log::AddSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::RemoveSink(key_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    int key_;
};

}  // namespace platform
