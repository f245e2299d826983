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

namespace {
// Builds a content file's document from the reader's events, in one pass and in time linear in
// the text (the parser's own filtering form rescans each array at every object's end), refusing
// as it reads a key given twice in one object, which the parser would settle silently (the last
// one wins), and values nested deeper than any later step of the loader may recurse.
class DocumentReader : public nlohmann::json_sax<nlohmann::json> {
public:
    DocumentReader(std::string path, std::string name)
        : path_(std::move(path)), name_(std::move(name)) {}

    nlohmann::json Take() { return std::move(root_); }

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override {
        place_.Text(v);
        return Value(std::move(v));
    }
    bool binary(binary_t& v) override { return Value(std::move(v)); }
    bool start_object(std::size_t) override {
        Open(nlohmann::json::object());
        place_.ObjectStart();
        return true;
    }
    bool key(string_t& key) override {
        if (!place_.Key(key)) Fail("is given twice in one object");
        key_ = key;
        return true;
    }
    bool end_object() override {
        place_.ObjectEnd();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Open(nlohmann::json::array());
        return true;
    }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    // Malformed text, or a number beyond what a double holds: named where the reader was.
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        Fail(std::string("is not valid JSON: ") + e.what());
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ContentError(path_, place_.ObjectPath(name_), place_.Field(), message);
    }
    // Where a value goes: the root, the end of the open array or the open object's last key.
    nlohmann::json& Slot() {
        if (open_.empty()) return root_;
        nlohmann::json& parent = *open_.back();
        if (parent.is_array()) return parent.emplace_back();
        return parent[key_];
    }
    bool Value(nlohmann::json value) {
        Slot() = std::move(value);
        return true;
    }
    void Open(nlohmann::json container) {
        if (open_.size() >= static_cast<std::size_t>(AssetStore::kMaxJsonDepth))
            Fail("nests values more than " + std::to_string(AssetStore::kMaxJsonDepth) + " deep");
        nlohmann::json& slot = Slot();
        slot = std::move(container);
        open_.push_back(&slot);  // stays put: nothing is added to its parent until it closes
    }

    std::string path_, name_;
    ParsePlace place_;
    nlohmann::json root_;
    std::vector<nlohmann::json*> open_;
    std::string key_;
};
}  // namespace

nlohmann::json AssetStore::ReadJson(const std::string& name) const {
    std::string path = PathOf(name, ".json");
    std::ifstream in = OpenRegular(path, name, kMaxJsonBytes);
    DocumentReader reader(path, name);
    nlohmann::json::sax_parse(in, &reader);
    return reader.Take();
}

}  // namespace platform
