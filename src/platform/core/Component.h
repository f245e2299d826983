// Components hang on scene objects; behaviours are components with per-frame hooks.
#pragma once
#include <cstddef>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class Transform;
class World;
class FieldBinder;
class ContentCheck;

class Component : public Object {
public:
    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;

    // Lists the content fields and named operations of this component type, once for loading,
    // validating and calling operations by name.
    virtual void Bind(FieldBinder&) {}
    // Checks the bound values that the component can check before it runs (ranges, required
    // references), once every field of its tree is bound; a failed check stops the load.
    virtual void Validate(const ContentCheck&) const {}
    // Runs once when the content building this component has bound every field of its tree,
    // before any hook: for values derived from content (an interface element's placement).
    virtual void OnContentLoaded() {}

    // Defined in SceneObject.h.
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    std::size_t worldIndex_ = 0;  // place in the world's component list
};

}  // namespace platform
