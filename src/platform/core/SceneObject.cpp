/*
 * Stores active-flag changes and new components, then hands them to the world, which runs the
 * hooks.
 */
#include "platform/core/SceneObject.h"

#include <cassert>

#include "platform/core/World.h"

namespace platform {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and list entry are set before the world hears of the component, since OnComponentAdded
    // may run Awake, which can already use both.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    world_.OnComponentAdded(*raw);
    return raw;
}

}  // namespace platform
