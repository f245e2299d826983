// Components hang on scene objects; behaviours are components with per-frame hooks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class Behaviour;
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

    // The per-frame hooks (FixedUpdate, Update, LateUpdate) that type T overrides, so that the
    // world calls only those; set by whoever makes the component knowing its type (AddComponent,
    // the component registry). Until then every hook is called.
    enum FrameHook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
    template <class T>
    void SetFrameHooksOf() {
        frameHooks_ = static_cast<std::uint8_t>((OverridesFixedUpdate<T>() ? kFixedUpdate : 0) |
                                                (OverridesUpdate<T>() ? kUpdate : 0) |
                                                (OverridesLateUpdate<T>() ? kLateUpdate : 0));
    }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;

    // A hook that T does not declare names Behaviour's own; one declared out of reach counts as
    // overridden.
    using Hook = void (Behaviour::*)();
    template <class T>
    static constexpr bool OverridesFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; })
            return !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
        return true;
    }
    template <class T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; }) return !std::is_same_v<decltype(&T::Update), Hook>;
        return true;
    }
    template <class T>
    static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), Hook>;
        return true;
    }

    SceneObject* owner_ = nullptr;
    std::uint8_t frameHooks_ = kAllHooks;
    std::size_t worldIndex_ = 0;  // place in the world's component list
};

}  // namespace platform
