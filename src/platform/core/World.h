// The world owns every scene object, runs the lifecycle hooks, finds objects by type and
// destroys them: at the end of the frame, after a delay, or at once. A destroyed object is
// detached and its handles read as none at once; its memory is released at the end of the frame,
// so code still running inside it stays safe.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/loop/RoutineScheduler.h"
#include "platform/loop/Time.h"

namespace platform {

class PhysicsWorld;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that singletons and FindObjectOfType searches use (the last one made active).
    static World* Active();
    void MakeActive();

    // A new active object under parent (nullptr: a root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

    // Between BeginBuild and EndBuild new components run no hooks; EndBuild then runs Awake and
    // OnEnable over the new tree in hierarchy order, as if it had been created in one piece.
    void BeginBuild() { ++building_; }
    void EndBuild(const std::vector<SceneObject*>& roots);

    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Keeps a root object (and its subtree) when the scene is unloaded.
    void DontDestroyOnLoad(SceneObject& root);
    // Destroys every root object that is not kept.
    void UnloadScene();

    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

    // The first live component of type T, in creation order, whose object is active.
    // Both read the list of the type's components (ComponentsOfType), kept between searches.
    template <class T>
    T* FindObjectOfType() const {
        for (T* t : ComponentsOfType<T>())
            if (t->Owner().ActiveInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (T* t : ComponentsOfType<T>())
            if (t->Owner().ActiveInHierarchy()) out.push_back(t);
        return out;
    }

    // Counts every change of a transform's placement or parent in this world: a reader that saw
    // the same count has nothing new to pick up (Transform::MovedSince says what moved).
    std::uint64_t Moves() const { return moves_; }

    // The physics of this world, or nullptr when it has none (set by the physics world).
    PhysicsWorld* Physics() const { return physics_; }

    // Changes whenever a component is added to the world or removed from it.
    std::uint64_t ComponentsVersion() const { return componentsVersion_; }
    // Changes whenever an object's activity in the hierarchy or a behaviour's own enabled flag
    // changes: a reader that keeps what is shown need not look at the objects again until then.
    std::uint64_t ActivityVersion() const { return activityVersion_; }

    // Every live component of type T in creation order, whatever its object's state: a list
    // kept until a component is added to the world or removed from it.
    template <class T>
    const std::vector<T*>& ComponentsOfType() const {
        auto& slot = typeLists_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<TypeList<T>>();
        auto& list = static_cast<TypeList<T>&>(*slot);
        if (list.version != componentsVersion_) {
            list.items.clear();
            for (Component* c : components_)
                if (auto* t = dynamic_cast<T*>(c)) list.items.push_back(t);
            list.version = componentsVersion_;
        }
        return list.items;
    }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    // The steps of a frame, called by the frame loop in this order.
    void FixedUpdateAll();
    void StartPending();
    void UpdateAll();
    void LateUpdateAll();
    void EndOfFrame();

    // Calls fn on every behaviour of the object that is active and enabled (trigger events).
    template <class Fn>
    void ForEachEnabledBehaviour(SceneObject& object, Fn&& fn) {
        std::vector<Ref<Behaviour>> targets;
        for (const auto& c : object.Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledNow_)
                targets.emplace_back(b);
        for (auto& ref : targets)
            if (Behaviour* b = ref.Get(); b && b->enabledNow_) fn(*b);
    }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;
    friend class PhysicsWorld;

    struct TypeListBase {
        virtual ~TypeListBase() = default;
        std::uint64_t version = ~std::uint64_t{0};
    };
    template <class T>
    struct TypeList final : TypeListBase {
        std::vector<T*> items;
    };

    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    void OnComponentAdded(Component& component);
    void RefreshActive(SceneObject& object);
    void RefreshEnabled(Behaviour& behaviour);
    void Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays);

    void Enable(Behaviour& b);
    void Disable(Behaviour& b);
    void ActivateBehaviours(std::vector<Ref<Behaviour>>& behaviours);
    void DestroyNow(Object& target);
    void RetireComponent(Component& component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void ApplyActive(SceneObject& object, bool parentActive, std::vector<Ref<Behaviour>>& woken,
                     std::vector<Behaviour*>& disabled);
    template <class Fn>
    void ForEachBehaviour(std::vector<Behaviour*>& list, Fn&& fn);

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // creation order; nullptr where one was destroyed
    std::vector<Behaviour*> behaviours_;  // the same for behaviours
    // The behaviours that override FixedUpdate, Update and LateUpdate, the same way.
    std::vector<Behaviour*> hookLists_[3];
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::uint64_t moves_ = 0;
    std::uint64_t matrixVersions_ = 0;     // counts the transforms' world matrices made
    std::uint64_t componentsVersion_ = 0;  // counts additions and removals of components
    std::uint64_t activityVersion_ = 0;    // counts changes of activity and enabled flags
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeListBase>> typeLists_;
    PhysicsWorld* physics_ = nullptr;
    bool listsHaveHoles_ = false;
    int building_ = 0;
    Time time_;
    // Declared last so that routine frames are freed before the objects they point at.
    RoutineScheduler routines_{time_};
};

}  // namespace platform
