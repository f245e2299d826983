/*
 * Keeps a stack with one level for each open object and reads a fault's place from it: the object
 * path from the outermost level inward, the field from the innermost outward.
 */
#include "platform/content/ParsePlace.h"

namespace platform {

bool ParsePlace::Key(const std::string& key) {
    if (levels_.empty()) return true;
    levels_.back().key = key;
    return levels_.back().keys.insert(key).second;
}

void ParsePlace::Text(const std::string& value) {
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (level.key == "name") level.name = value;
    if (level.key == "type") level.type = value;
}

std::string ParsePlace::ObjectPath(const std::string& outside) const {
    std::string path;
    for (const auto& level : levels_)
        if (!level.name.empty()) path += (path.empty() ? "" : "/") + level.name;
    return path.empty() ? outside : path;
}

std::string ParsePlace::Field() const {
    std::string field;
    // Stops at the first level with a type or a name, since keys further out belong to an
    // enclosing object.
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
        if (!it->key.empty()) field = field.empty() ? it->key : it->key + "." + field;
        if (!it->type.empty()) return it->type + "." + field;
        if (!it->name.empty()) break;
    }
    return field;
}

}  // namespace platform
