/*
 * Checks content by loading it. CheckContent registers the component types, opens one store over
 * the content directories and gathers the name of each JSON file in them through CollectNames. The
 * names are sorted and made unique, then each file is loaded as the kind its top-level keys show.
 * A content error is printed and counted and the loop goes on, so one run reports the faults of
 * many files. Bad files and unread folders both lead to status 3.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/ComponentTypes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/Prefab.h"
#include "platform/content/SceneBuilder.h"
#include "platform/render/Material.h"

namespace {
namespace fs = std::filesystem;

// The names of the content files (*.json) under dir, in no order; a folder that cannot be read
// is reported on `out` and counted in `unread`, and the walk goes on with the others. Links to
// folders are not followed, so a link loop cannot make the walk endless.
void CollectNames(const fs::path& dir, std::vector<std::string>& names, std::ostream& out,
                  int& unread) {
    std::vector<fs::path> pending{dir};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        std::error_code ec;
        // The error_code forms are used so that a failing folder throws nothing: the loop ends
        // with ec set, the names found so far stay, and the failure is reported below.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_directory(typeError) && !it->is_symlink(typeError)) {
                pending.push_back(it->path());
            } else if (it->path().extension() == ".json" && it->is_regular_file(typeError)) {
                // The name is the path under dir without its last extension: ui/icon.json gives
                // "ui/icon", main.scene.json gives "main.scene".
                names.push_back(fs::relative(it->path(), dir).replace_extension().generic_string());
            }
        }
        if (ec) {
            out << folder.string() << ": the folder cannot be read: " << ec.message() << "\n";
            ++unread;
        }
    }
}
}  // namespace

int CheckContent(const std::string& contentDirs, std::ostream& out) {
    RegisterComponentTypes();
    platform::AssetStore store(contentDirs);
    store.LoadEverythingAtOnce();
    std::vector<std::string> names;
    int unread = 0;
    for (const auto& dir : store.ContentDirs()) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            out << dir << ": not a content directory\n";
            return 3;
        }
        CollectNames(dir, names, out, unread);
    }
    if (names.empty()) {
        out << contentDirs << ": no content files (*.json)\n";
        return 3;
    }
    std::sort(names.begin(), names.end());
    // A name found in two directories is checked once, as the store resolves it; unique drops only
    // neighbours, so the sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    int bad = 0;
    for (const auto& name : names) {
        try {
            nlohmann::json raw = store.ReadJson(name);
            // The first matching key decides the kind; a file with none of them, or whose JSON is
            // not an object, is loaded as a prefab.
            if (raw.is_object() && raw.contains("objects")) {
                auto roots = platform::SceneBuilder::ReadScene(store, name);
                std::vector<const nlohmann::json*> trees;
                // The pointers point into roots, which must stay unchanged until Validate returns.
                for (const auto& r : roots) trees.push_back(&r);
                platform::SceneBuilder::Validate(store, trees, true);
            } else if (raw.is_object() && raw.contains("clip")) {
                store.Get<platform::AnimationClip>(name);
            } else if (raw.is_object() && raw.contains("shader")) {
                store.Get<platform::Material>(name);
            } else if (raw.is_object() && raw.contains("score")) {
                store.Get<platform::AudioClip>(name);
            } else {
                store.Get<platform::Prefab>(name);
            }
        } catch (const platform::ContentError& e) {
            out << e.what() << "\n";
            ++bad;
        }
    }
    // An unread folder fails the check even when each file found is good, since files in it may
    // have been missed.
    if (bad || unread) {
        out << bad << " of " << names.size() << " content files have errors";
        if (unread) out << "; " << unread << " folders cannot be read";
        out << "\n";
        return 3;
    }
    out << "content OK: " << names.size() << " files\n";
    return 0;
}
