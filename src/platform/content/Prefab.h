// A template: a content file holding one object tree, of which any number of fresh instances
// can be made; references inside an instance point into that instance.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/World.h"

namespace platform {

class AssetStore;

class Prefab {
public:
    Prefab(AssetStore& store, std::string name, nlohmann::json tree);

    static constexpr const char* kFileExtension = ".json";

    // Loads, expands and validates <name>.json; throws ContentError.
    static std::shared_ptr<const Prefab> LoadAsset(AssetStore& store, const std::string& name);
    // Loads and expands it, leaving the validation to Check or to the first instance, whose build
    // throws what the validation would: a level's template, read when the level is first played,
    // is not built twice in that frame.
    static std::shared_ptr<const Prefab> LoadUnchecked(AssetStore& store, const std::string& name);
    // Validates the tree unless a check or a build of it already has; throws ContentError.
    void Check() const;

    const std::string& Name() const { return name_; }
    // The expanded tree (nested templates replaced by their trees).
    const nlohmann::json& Tree() const { return tree_; }
    // How deep the tree nests below its root, and how many objects an instance makes.
    int Depth() const { return depth_; }
    std::size_t Objects() const { return objects_; }

    // A new instance under parent, keeping the template's local placement.
    SceneObject& Instantiate(World& world, SceneObject* parent = nullptr) const;
    // A new instance placed at a world pose.
    SceneObject& Instantiate(World& world, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr) const;

private:
    AssetStore& store_;
    std::string name_;
    nlohmann::json tree_;
    int depth_ = 0;
    std::size_t objects_ = 0;
    mutable bool checked_ = false;  // by Check or by a build of an instance
};

}  // namespace platform
