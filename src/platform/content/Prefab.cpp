/*
 * Loads a template file, checks it and makes instances of it. Loading expands the JSON into one
 * plain tree, which Check and both Instantiate overloads hand to SceneBuilder. They share
 * checked_, so a tree that has been built once is not validated again.
 */
#include "platform/content/Prefab.h"

#include "platform/content/AssetStore.h"
#include "platform/content/SceneBuilder.h"

namespace platform {

Prefab::Prefab(AssetStore& store, std::string name, nlohmann::json tree)
    : store_(store), name_(std::move(name)), tree_(std::move(tree)) {
    // Measured once, so that an expansion using this template can test its limits without walking
    // the tree.
    const SceneBuilder::Shape shape = SceneBuilder::ShapeOf(tree_);
    depth_ = shape.depth;
    objects_ = shape.objects;
}

std::shared_ptr<const Prefab> Prefab::LoadAsset(AssetStore& store, const std::string& name) {
    std::shared_ptr<const Prefab> prefab = LoadUnchecked(store, name);
    prefab->Check();
    return prefab;
}

std::shared_ptr<const Prefab> Prefab::LoadUnchecked(AssetStore& store, const std::string& name) {
    std::string file = store.PathOf(name, ".json");
    nlohmann::json raw = store.ReadJson(name);
    if (raw.is_object() && raw.contains("objects"))
        throw ContentError(file, "", "", "is a scene, not a template");
    std::string rootName = raw.is_object() && raw.contains("name") && raw["name"].is_string()
                               ? raw["name"].get<std::string>()
                               : name;
    nlohmann::json tree = SceneBuilder::Expand(store, raw, file, rootName);
    return std::make_shared<Prefab>(store, name, std::move(tree));
}

void Prefab::Check() const {
    if (checked_) return;
    SceneBuilder::Validate(store_, {&tree_}, false);
    // Reached only if Validate did not throw, so a failed check is repeated by the next call.
    checked_ = true;
}

SceneObject& Prefab::Instantiate(World& world, SceneObject* parent) const {
    // Build returns one root per tree, and one tree is passed, so front() is the new instance.
    SceneObject& made = *SceneBuilder::Build(world, store_, {&tree_}, parent, false).front();
    checked_ = true;
    return made;
}

SceneObject& Prefab::Instantiate(World& world, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) const {
    // Placed before its hooks run, so that Awake sees the final pose.
    SceneObject& made = *SceneBuilder::Build(world, store_, {&tree_}, parent, false,
                                             SceneBuilder::Pose{position, rotation})
                             .front();
    checked_ = true;
    return made;
}

}  // namespace platform
