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
    // The most objects one object may have above it in a tree, templates' trees included, and
    // the most objects one file may make. Far beyond any real content (a level nests some ten
    // deep and the largest makes under 20,000), they keep the stack and the memory that a
    // load takes bounded however templates nest.
    static constexpr int kMaxObjectDepth = 256;
    static constexpr std::size_t kMaxObjects = 500'000;

    // Replaces every {"prefab": name} node by that template's tree with the node's overrides
    // applied, and marks each node with the file it came from. Throws ContentError for a tree
    // beyond the limits.
    static nlohmann::json Expand(AssetStore& store, const nlohmann::json& node,
                                 const std::string& file, const std::string& path);

    struct Shape {
        int depth = 0;            // of the deepest object below the root
        std::size_t objects = 0;  // the root included
    };
    static Shape ShapeOf(const nlohmann::json& tree);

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
