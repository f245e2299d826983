// Where a level stands in the main scene's list of level templates, so that tests reach a level
// by its template whatever other levels come before it.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace level_list {

inline const nlohmann::json* FindTemplates(const nlohmann::json& node) {
    if (node.is_object()) {
        if (auto it = node.find("levelSetupTemplates"); it != node.end()) return &*it;
        for (const auto& [key, value] : node.items())
            if (const nlohmann::json* found = FindTemplates(value)) return found;
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (const nlohmann::json* found = FindTemplates(value)) return found;
    }
    return nullptr;
}

}  // namespace level_list

// The level number (1 or more) that plays the template "levels/<name>" of the main scene in
// contentDir; 0 when the list does not hold it.
inline int LevelNumberOf(const std::string& name,
                         const std::string& contentDir = SPEEDGAME_CONTENT_DIR) {
    std::ifstream in(contentDir + "/main.scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* templates = level_list::FindTemplates(scene);
    if (!templates || !templates->is_array()) return 0;
    for (std::size_t i = 0; i < templates->size(); ++i)
        if ((*templates)[i].value("asset", "") == "levels/" + name) return int(i) + 1;
    return 0;
}
