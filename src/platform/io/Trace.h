// The JSON-lines trace of a run: one object a line with the game time, the frame number, the
// event name and its fields, in that order. Off unless a stream is attached.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace platform {

class Trace {
public:
    using Fields = nlohmann::ordered_json;

    // Attaches the output (nullptr detaches). The stream must outlive the attachment.
    static void Attach(std::ostream* out);
    static bool Enabled();
    // The frame loop sets the clock at the start of every frame.
    static void SetClock(double seconds, std::int64_t frame);
    // fields: a JSON object (or null for none); its members follow "ev" in their order.
    static void Emit(std::string_view event, const Fields& fields = Fields());
};

}  // namespace platform
