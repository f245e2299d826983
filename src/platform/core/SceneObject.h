// A node of the world: name, tag, layer, its own active flag, a transform and owned components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class World;

// Owns its components directly and its children through the transform; the parent's transform or
// the world's root list owns the object itself. The world keeps activeInHierarchy_ up to date, so
// reading it needs no walk up the parents.
class SceneObject final : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    // Physics layer, 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs the enable or disable hooks of every behaviour whose state changes.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        // The first live match in order of attachment wins, and T may be a base class. A destroyed
        // object keeps its dead components until the end of the frame, hence the IsAlive check.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    // This object and its descendants, depth first in hierarchy order; inactive ones only when
    // includeInactive.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Searches the whole subtree before taking the first entry, so it costs as much as
        // collecting all matches.
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this object itself and climbs to the root; inactive objects count too.
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->Owner().GetComponent<T>()) return c;
        return nullptr;
    }

    // Adds a component; its Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Must come before Attach, where the world reads these flags to choose the frame lists.
        component->template SetFrameHooksOf<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // The flag already includes the parents' state, so below an inactive node nothing is
        // active and the branch can be skipped.
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (const auto& child : transform_.children_)
            child->CollectInChildren<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own setting: under an inactive parent it stays true while activeInHierarchy_ is
    // false.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Set for roots by DontDestroyOnLoad so that UnloadScene passes over them; moving under a
    // parent clears it.
    bool persistent_ = false;
    // Declared before components_, so on destruction the object's own components go first and its
    // children after them.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because the body needs the complete SceneObject, which Component.h only declares.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
