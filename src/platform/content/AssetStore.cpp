#include "platform/content/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/content/ParsePlace.h"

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
        std::error_code ec;  // a name too long for the file system is a missing file, not a crash
        if (std::filesystem::exists(path, ec)) return path;
        if (first.empty()) first = path;
    }
    return first.empty() ? name + extension : first;
}

namespace {
// Only a regular file: a directory reads as nothing, and a pipe would block the game. Its size is
// checked before anything is read.
std::ifstream OpenRegular(const std::string& path, const std::string& name,
                          std::uintmax_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw ContentError(path, name, "", "is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes)
        throw ContentError(path, name, "",
                           "is " + std::to_string(size) + " bytes long, more than the " +
                               std::to_string(maxBytes >> 20) + " MiB a content file may hold");
    std::ifstream in(path);
    if (!in) throw ContentError(path, name, "", "cannot be opened");
    return in;
}
}  // namespace

void AssetStore::CheckReadable(const std::string& name, const std::string& extension) const {
    OpenRegular(PathOf(name, extension), name,
                extension == ".json" ? kMaxJsonBytes : kMaxMediaBytes);
}

void AssetStore::CheckMediaFile(const std::string& path) { OpenRegular(path, "", kMaxMediaBytes); }

nlohmann::json AssetStore::ReadJson(const std::string& name) const {
    std::string path = PathOf(name, ".json");
    std::ifstream in = OpenRegular(path, name, kMaxJsonBytes);
    // A key given twice in one object is a mistake that the parser would settle silently (the
    // last one wins): refused, with the key named.
    ParsePlace place;
    // Nesting is refused while reading: every later step of the loader may then recurse.
    auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (!place.Follow(event, parsed))
            throw ContentError(path, place.ObjectPath(name), place.Field(),
                               "is given twice in one object");
        if (depth >= kMaxJsonDepth)
            throw ContentError(path, place.ObjectPath(name), place.Field(),
                               "nests values more than " + std::to_string(kMaxJsonDepth) + " deep");
        return true;
    };
    try {
        return nlohmann::json::parse(in, onEvent);
    } catch (const nlohmann::json::exception& e) {
        // Malformed text, or a number beyond what a double holds: named where the reader was.
        throw ContentError(path, place.ObjectPath(name), place.Field(),
                           std::string("is not valid JSON: ") + e.what());
    }
}

}  // namespace platform
