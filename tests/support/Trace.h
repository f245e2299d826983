// Reading a run's JSON-lines trace in tests.
#pragma once
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using TraceLines = std::vector<nlohmann::json>;

// One event a line; blank lines are passed over.
inline TraceLines ParseTrace(std::istream& in) {
    TraceLines lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
inline TraceLines ParseTrace(const std::string& text) {
    std::istringstream in(text);
    return ParseTrace(in);
}
inline TraceLines ReadTrace(const std::string& path) {
    std::ifstream in(path);
    return ParseTrace(in);
}

// The trace as text, one event a line, with a run's data directory written as <data>: what two
// runs in directories of their own must agree on.
inline std::string NormalisedTrace(const TraceLines& trace, const std::string& dataDir) {
    std::string text;
    for (const auto& event : trace) {
        std::string line = event.dump();
        for (std::size_t at; (at = line.find(dataDir)) != std::string::npos;)
            line.replace(at, dataDir.size(), "<data>");
        text += line + "\n";
    }
    return text;
}

// An event's game time in seconds.
inline double TimeOf(const nlohmann::json& event) { return event["t"].get<double>(); }

// Whether the event has every one of `fields` with the same value.
inline bool HasFields(const nlohmann::json& event, const nlohmann::json& fields) {
    for (const auto& [k, v] : fields.items())
        if (!event.contains(k) || event[k] != v) return false;
    return true;
}

// The events named ev, in order.
inline TraceLines Events(const TraceLines& trace, const std::string& ev) {
    TraceLines out;
    for (const auto& line : trace)
        if (line["ev"] == ev) out.push_back(line);
    return out;
}

// The first event named ev whose fields include all of `fields`; null when there is none.
inline nlohmann::json Find(const TraceLines& trace, const std::string& ev,
                           const nlohmann::json& fields = nlohmann::json::object()) {
    for (const auto& line : trace)
        if (line["ev"] == ev && HasFields(line, fields)) return line;
    return nullptr;
}

// How many events named ev include all of `fields`.
inline int Count(const TraceLines& trace, const std::string& ev,
                 const nlohmann::json& fields = nlohmann::json::object()) {
    int n = 0;
    for (const auto& line : trace) n += line["ev"] == ev && HasFields(line, fields);
    return n;
}

// The sounds started whose source's name begins with `prefix` (all of them for ""), in order,
// and whose fields include all of `fields`.
inline TraceLines SoundsPlayed(const TraceLines& trace, const std::string& prefix,
                               const nlohmann::json& fields = nlohmann::json::object()) {
    TraceLines out;
    for (const auto& e : Events(trace, "sound"))
        if (e["op"] == "play" && e["name"].get<std::string>().rfind(prefix, 0) == 0 &&
            HasFields(e, fields))
            out.push_back(e);
    return out;
}
