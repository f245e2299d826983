/*
 * Keeps a stack with one level per JSON object still open, so the place can be told at the moment
 * reading stops. Follow pushes, fills and pops levels as events arrive; ObjectPath reads them from
 * the outside in, Field from the inside out. Arrays add no level of their own.
 */
#include "platform/content/ParsePlace.h"

namespace platform {

bool ParsePlace::Follow(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
        case Event::object_start:
            levels_.emplace_back();
            return true;
        case Event::object_end:
            if (!levels_.empty()) levels_.pop_back();
            return true;
        case Event::key:
            if (levels_.empty()) return true;
            levels_.back().key = parsed.get<std::string>();
            return levels_.back().keys.insert(levels_.back().key).second;
        case Event::value:
            // Names and types come first in our files, so they are known for what follows them.
            if (!levels_.empty() && parsed.is_string()) {
                Level& level = levels_.back();
                if (level.key == "name") level.name = parsed.get<std::string>();
                if (level.key == "type") level.type = parsed.get<std::string>();
            }
            return true;
        default:
            return true;
    }
}

std::string ParsePlace::ObjectPath(const std::string& outside) const {
    std::string path;
    for (const auto& level : levels_)
        if (!level.name.empty()) path += (path.empty() ? "" : "/") + level.name;
    return path.empty() ? outside : path;
}

std::string ParsePlace::Field() const {
    std::string field;
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        // Inner keys go last: with key "player" in a level typed "Follow" and key "ref" in the
        // level inside it, field grows from "ref" to "player.ref" and is returned as
        // "Follow.player.ref".
        if (!it->key.empty()) field = field.empty() ? it->key : it->key + "." + field;
        if (!it->type.empty()) return it->type + "." + field;
        if (!it->name.empty()) break;
    }
    return field;
}

}  // namespace platform
