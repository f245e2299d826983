// A temporary content directory that tests fill with files, and a world to build into.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ComponentTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/Prefab.h"
#include "platform/content/SceneBuilder.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

struct ContentFixture {
    TempDir dir;
    TestWorld w;
    platform::AssetStore store{dir.Path().string()};

    ContentFixture() { RegisterComponentTypes(); }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::path path = dir.Path() / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // Builds one object tree given as JSON text, as a template instance would be.
    platform::SceneObject& Build(const std::string& text) {
        nlohmann::json tree = platform::SceneBuilder::Expand(store, nlohmann::json::parse(text),
                                                             "inline.json", "Root");
        return *platform::SceneBuilder::Build(w.world, store, {&tree}, nullptr, false).front();
    }
    // The fault that building a tree finds; none when it builds.
    std::optional<platform::ContentError> Refusal(const std::string& text) {
        try {
            Build(text);
        } catch (const platform::ContentError& e) {
            return e;
        }
        return std::nullopt;
    }
    // A tree "Street" whose one child "Thing" has one component: its type and the rest of its
    // members as JSON text, e.g. "T": 0.
    static std::string OneComponent(const std::string& type, const std::string& members) {
        return R"({ "name": "Street", "children": [ { "name": "Thing", "components": [
            { "type": ")" +
               type + "\", " + members + " } ] } ] }";
    }
};
