// The JSON-lines trace of a run: one object a line with the game time, the frame number, the
// event name and its fields, in that order. Off unless a stream is attached. A listener in the
// same process (the level bot, a test) sees every event as it is emitted, with or without one.
// A number that is not finite is written as the string "inf", "-inf" or "nan". Once the stream
// fails (a full disk, a closed pipe) nothing more is written and WriteError() says why.
#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

class Trace {
public:
    using Fields = nlohmann::ordered_json;
    using Listener = std::function<void(std::string_view event, const Fields& fields)>;

    // Attaches the output (nullptr detaches). The stream must outlive the attachment.
    static void Attach(std::ostream* out);
    static bool Enabled();
    // Empty while every event reached the attached stream; else the cause of the failure.
    static const std::string& WriteError();
    // Installs the listener (an empty one removes it); its owner removes it before it dies.
    static void Listen(Listener listener);
    // The game time and frame the next events are stamped with: the runner sets them before
    // every frame (the frame loop does not know the trace).
    static void SetClock(double seconds, std::int64_t frame);
    // fields: a JSON object (or null for none); its members follow "ev" in their order.
    static void Emit(std::string_view event, const Fields& fields = Fields());
};

}  // namespace platform
