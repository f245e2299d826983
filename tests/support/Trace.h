// Reading a run's JSON-lines trace in tests.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using TraceLines = std::vector<nlohmann::json>;

inline TraceLines ReadTrace(const std::string& path) {
    TraceLines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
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
    for (const auto& line : trace) {
        if (line["ev"] != ev) continue;
        bool all = true;
        for (const auto& [k, v] : fields.items()) all = all && line.contains(k) && line[k] == v;
        if (all) return line;
    }
    return nullptr;
}
