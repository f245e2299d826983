// Loads content files by name from the content directories and keeps each loaded asset once.
// Names are relative paths without extension ("levels/oldman"), looked up in each directory in
// turn; a name that could leave a content directory is refused.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/ContentError.h"

namespace platform {

class AssetStore {
public:
    // Limits far beyond any real content (the largest file is a few hundred kilobytes, nested
    // some twenty deep; a template names templates a few deep), so that what a file can make
    // the loader build, and how deep it recurses, stays small.
    static constexpr std::uintmax_t kMaxJsonBytes = 8u << 20;
    static constexpr std::uintmax_t kMaxMediaBytes = 64u << 20;  // sounds and images
    static constexpr int kMaxJsonDepth = 1024;
    static constexpr std::size_t kMaxNestedAssets = 64;

    // contentDirs: one directory, or several separated by ':' (searched in that order).
    explicit AssetStore(const std::string& contentDirs);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::vector<std::string>& ContentDirs() const { return contentDirs_; }

    // T provides static std::shared_ptr<const T> LoadAsset(AssetStore&, const std::string&);
    // Load, when given, loads in its place (the asset kept is the one first loaded).
    template <class T, auto Load = &T::LoadAsset>
    std::shared_ptr<const T> Get(const std::string& name) {
        Key key{std::type_index(typeid(T)), name};
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<const T>(it->second);
        if (!loading_.insert(key).second)
            throw ContentError(PathOf(name, ".json"), "", "", "refers to itself");
        if (loading_.size() > kMaxNestedAssets) {
            loading_.erase(key);
            throw ContentError(PathOf(name, ".json"), name, "",
                               "is reached through more than " + std::to_string(kMaxNestedAssets) +
                                   " nested assets");
        }
        struct Done {
            AssetStore& store;
            Key key;
            ~Done() { store.loading_.erase(key); }
        } done{*this, key};
        std::shared_ptr<const T> asset = Load(*this, name);
        cache_[key] = asset;
        return asset;
    }

    // The file behind a name; throws ContentError for a name that is not a plain relative path.
    std::string PathOf(const std::string& name, const std::string& extension) const;
    // Throws ContentError unless <name><extension> is a regular file that can be opened and
    // holds at most the limit of its kind.
    void CheckReadable(const std::string& name, const std::string& extension) const;
    // The same for a file's path, before a reader of its own opens it (a sound, an image).
    static void CheckMediaFile(const std::string& path);
    // Reads and parses <name>.json; throws ContentError when missing, malformed, larger than
    // kMaxJsonBytes or nested deeper than kMaxJsonDepth.
    nlohmann::json ReadJson(const std::string& name) const;

    // For the content check: assets that a run loads only when first used (a level's template)
    // are loaded with the content that names them, so that their faults are found and named
    // there rather than in the middle of a run.
    void LoadEverythingAtOnce() { eager_ = true; }
    bool LoadsEverythingAtOnce() const { return eager_; }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::vector<std::string> contentDirs_;
    std::map<Key, std::shared_ptr<const void>> cache_;
    std::set<Key> loading_;
    bool eager_ = false;
};

}  // namespace platform
