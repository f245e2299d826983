// Where a level stands in the main scene's list of level templates, so that tests reach a level
// by its template whatever other levels come before it.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// The names of the main scene's level templates in contentDir, in play order: "oldman" for
// "levels/oldman" (an asset elsewhere keeps its whole name).
inline std::vector<std::string> LevelNames(const std::string& contentDir = SPEEDGAME_CONTENT_DIR) {
    std::ifstream in(contentDir + "/main.scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json* templates = level_list::FindTemplates(scene);
    std::vector<std::string> names;
    if (!templates || !templates->is_array()) return names;
    for (const auto& entry : *templates) {
        const std::string asset = entry.value("asset", ""), folder = "levels/";
        names.push_back(asset.rfind(folder, 0) == 0 ? asset.substr(folder.size()) : asset);
    }
    return names;
}

// The level number (1 or more) that plays the template "levels/<name>" of the main scene in
// contentDir; 0 when the list does not hold it.
inline int LevelNumberOf(const std::string& name,
                         const std::string& contentDir = SPEEDGAME_CONTENT_DIR) {
    const std::vector<std::string> names = LevelNames(contentDir);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i) + 1;
    return 0;
}
