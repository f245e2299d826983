#include "platform/content/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::istringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
                return false;
    }
    return true;
}
}  // namespace

AssetStore::AssetStore(const std::string& contentDirs) {
    std::istringstream dirs(contentDirs);
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty()) contentDirs_.push_back(dir);
}

std::string AssetStore::PathOf(const std::string& name, const std::string& extension) const {
    if (!IsPlainName(name))
        throw ContentError(name, "", "", "not a valid content name (letters, digits, _ - . and /)");
    std::string first;
    for (const auto& dir : contentDirs_) {
        std::string path = dir + "/" + name + extension;
        if (std::filesystem::exists(path)) return path;
        if (first.empty()) first = path;
    }
    return first.empty() ? name + extension : first;
}

nlohmann::json AssetStore::ReadJson(const std::string& name) const {
    std::string path = PathOf(name, ".json");
    std::ifstream in(path);
    if (!in) throw ContentError(path, "", "", "cannot be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(path, "", "", std::string("is not valid JSON: ") + e.what());
    }
}

}  // namespace platform
