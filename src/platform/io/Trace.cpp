#include "platform/io/Trace.h"

#include <cerrno>
#include <cmath>
#include <system_error>
#include <utility>

namespace platform {
namespace {
std::ostream* output = nullptr;
std::string writeError;
Trace::Listener listener;
double clockSeconds = 0;
std::int64_t clockFrame = 0;

// JSON has no infinities or NaN (the library would write null): they are written as strings.
void SpellNonFinite(Trace::Fields& value) {
    if (value.is_structured()) {
        for (auto& member : value) SpellNonFinite(member);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isnan(number))
            value = "nan";
        else if (std::isinf(number))
            value = number > 0 ? "inf" : "-inf";
    }
}
}  // namespace

void Trace::Attach(std::ostream* out) {
    output = out;
    writeError.clear();
}
bool Trace::Enabled() { return output != nullptr; }
const std::string& Trace::WriteError() { return writeError; }
void Trace::Listen(Listener l) { listener = std::move(l); }

void Trace::SetClock(double seconds, std::int64_t frame) {
    clockSeconds = seconds;
    clockFrame = frame;
}

void Trace::Emit(std::string_view event, const Fields& fields) {
    if (listener) listener(event, fields);
    if (!output || !writeError.empty()) return;
    Fields line;
    // Rounded to the microsecond so that equal runs give equal text on every machine.
    line["t"] = std::round(clockSeconds * 1e6) / 1e6;
    line["frame"] = clockFrame;
    line["ev"] = event;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    SpellNonFinite(line);
    // Paths and names come from outside: bytes that are not UTF-8 are replaced, not fatal.
    errno = 0;
    *output << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    output->flush();
    if (!*output) writeError = errno ? std::generic_category().message(errno) : "the stream failed";
}

}  // namespace platform
