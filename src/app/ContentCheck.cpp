/*
 * Collects the names of the .json files under the content directories, then loads each through one
 * AssetStore as the kind its top-level keys suggest. Component types are registered before
 * anything is read. A ContentError is printed and counted instead of ending the pass, so one call
 * can report many bad files.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/ComponentTypes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/Prefab.h"
#include "platform/content/SceneBuilder.h"
#include "platform/render/Material.h"

int CheckContent(const std::string& contentDirs, std::ostream& out) {
    namespace fs = std::filesystem;
    RegisterComponentTypes();
    platform::AssetStore store(contentDirs);
    store.LoadEverythingAtOnce();
    std::vector<std::string> names;
    for (const auto& dir : store.ContentDirs()) {
        std::error_code ec;
        // With an error_code, is_directory answers false for a missing path instead of throwing,
        // so a mistyped directory ends in this message and status 3.
        if (!fs::is_directory(dir, ec)) {
            out << dir << ": not a content directory\n";
            return 3;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // The name is the path below its content directory without the last extension:
            // main.scene.json becomes main.scene, the form Game uses for its main scene.
            names.push_back(fs::relative(entry.path(), dir).replace_extension().generic_string());
        }
    }
    if (names.empty()) {
        out << contentDirs << ": no content files (*.json)\n";
        return 3;
    }
    std::sort(names.begin(), names.end());
    // Two content directories may hold the same name. Sorting has put equal names side by side,
    // which unique needs, so each name is checked and counted once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    int bad = 0;
    for (const auto& name : names) {
        try {
            nlohmann::json raw = store.ReadJson(name);
            // The first matching key decides: a file with both "objects" and "clip" is read as a
            // scene. Whatever matches no key, even JSON that is not an object, goes to the prefab
            // loader.
            if (raw.is_object() && raw.contains("objects")) {
                auto roots = platform::SceneBuilder::ReadScene(store, name);
                // These pointers lead into roots, which must not change until Validate returns.
                std::vector<const nlohmann::json*> trees;
                for (const auto& r : roots) trees.push_back(&r);
                platform::SceneBuilder::Validate(store, trees, true);
            } else if (raw.is_object() && raw.contains("clip")) {
                store.Get<platform::AnimationClip>(name);
            } else if (raw.is_object() && raw.contains("shader")) {
                store.Get<platform::Material>(name);
            } else {
                store.Get<platform::Prefab>(name);
            }
        } catch (const platform::ContentError& e) {
            out << e.what() << "\n";
            ++bad;
        }
    }
    if (bad) {
        out << bad << " of " << names.size() << " content files have errors\n";
        return 3;
    }
    out << "content OK: " << names.size() << " files\n";
    return 0;
}
