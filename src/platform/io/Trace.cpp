#include "platform/io/Trace.h"

#include <cmath>
#include <utility>

namespace platform {
namespace {
std::ostream* output = nullptr;
Trace::Listener listener;
double clockSeconds = 0;
std::int64_t clockFrame = 0;
}  // namespace

void Trace::Attach(std::ostream* out) { output = out; }
bool Trace::Enabled() { return output != nullptr; }
void Trace::Listen(Listener l) { listener = std::move(l); }

void Trace::SetClock(double seconds, std::int64_t frame) {
    clockSeconds = seconds;
    clockFrame = frame;
}

void Trace::Emit(std::string_view event, const Fields& fields) {
    if (listener) listener(event, fields);
    if (!output) return;
    Fields line;
    // Rounded to the microsecond so that equal runs give equal text on every machine.
    line["t"] = std::round(clockSeconds * 1e6) / 1e6;
    line["frame"] = clockFrame;
    line["ev"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Paths and names come from outside: bytes that are not UTF-8 are replaced, not fatal.
    *output << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    output->flush();
}

}  // namespace platform
