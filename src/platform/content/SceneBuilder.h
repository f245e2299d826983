// Turns content trees into scene objects. A build creates every object of the tree, then every
// component, then binds the fields (so references may point anywhere in the tree), and only then
// runs Awake and OnEnable over the new objects; a content error leaves nothing behind.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace platform {

class AssetStore;

class SceneBuilder {
public:
    // Replaces every {"prefab": name} node by that template's tree with the node's overrides
    // applied, and marks each node with the file it came from.
    static nlohmann::json Expand(AssetStore& store, const nlohmann::json& node,
                                 const std::string& file, const std::string& path);

    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    // Builds expanded trees under parent (nullptr: as roots) as one build. isScene: the trees
    // are the roots of a scene file, whose references may cross from one root to another.
    // worldPose, when given, places the first root before any hook runs.
    static std::vector<SceneObject*> Build(World& world, AssetStore& store,
                                           const std::vector<const nlohmann::json*>& trees,
                                           SceneObject* parent, bool isScene,
                                           std::optional<Pose> worldPose = std::nullopt);

    // Builds and binds in a scratch world without running any hook: throws what Build would.
    static void Validate(AssetStore& store, const std::vector<const nlohmann::json*>& trees,
                         bool isScene);

    // Reads a scene file ({"objects": [...]}) and builds its roots into the world.
    static std::vector<SceneObject*> LoadScene(World& world, AssetStore& store,
                                               const std::string& name);
    // The expanded roots of a scene file.
    static std::vector<nlohmann::json> ReadScene(AssetStore& store, const std::string& name);
};

}  // namespace platform
