/*
 * Runs the lifecycle of scene objects: creation, activation, per-frame hooks and destruction.
 * Components are registered in flat lists and remember their index there, so that removal just
 * blanks a slot; EndOfFrame closes the gaps and renumbers. Activity flags are changed first and
 * hooks run afterwards over Ref handles, since a hook may destroy, deactivate or create things.
 * Awake and OnEnable run on activation, while Start waits in startQueue_ for StartPending.
 * Destruction takes an object out of the tree at once and parks it in a graveyard list until
 * EndOfFrame frees it.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/RunContext.h"
#include "platform/core/Skeleton.h"
#include "platform/io/Log.h"

namespace platform {
namespace {
struct ActiveWorld {
    World* world = nullptr;
};
World*& activeWorld() { return RunContext::Get<ActiveWorld>().world; }
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() = default;

World::~World() {
    if (activeWorld() == this) activeWorld() = nullptr;
}

World* World::Active() { return activeWorld(); }
void World::MakeActive() { activeWorld() = this; }

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    if (parent) {
        created.transform_.parent_ = parent;
        // Copied from the parent so that components added under an inactive parent run no hooks
        // yet.
        created.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->transform_.children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return created;
}

void World::OnComponentAdded(Component& component) {
    component.worldIndex_ = components_.size();
    components_.push_back(&component);
    ++componentsVersion_;
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    b->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // Bits 0, 1 and 2 of frameHooks_ stand for FixedUpdate, Update and LateUpdate: a value of 5
    // puts the behaviour in lists 0 and 2.
    for (int hook = 0; hook < 3; ++hook)
        if (component.frameHooks_ & (1 << hook)) {
            b->hookIndex_[hook] = hookLists_[hook].size();
            hookLists_[hook].push_back(b);
        }
    if (building_ == 0 && component.Owner().activeInHierarchy_) {
        std::vector<Ref<Behaviour>> one{b};
        ActivateBehaviours(one);
    }
}

void World::EndBuild(const std::vector<SceneObject*>& roots) {
    assert(building_ > 0);
    // Builds can nest; only the outermost EndBuild runs hooks, and over the roots passed to it.
    if (--building_ > 0) return;
    std::vector<Ref<Behaviour>> behaviours;
    for (SceneObject* root : roots)
        for (Behaviour* b : root->GetComponentsInChildren<Behaviour>()) behaviours.emplace_back(b);
    ActivateBehaviours(behaviours);
}

void World::ActivateBehaviours(std::vector<Ref<Behaviour>>& behaviours) {
    // Each behaviour is checked again before every hook: an earlier hook may have destroyed or
    // deactivated it.
    for (auto& ref : behaviours) {
        Behaviour* b = ref.Get();
        if (!b || !b->Owner().activeInHierarchy_) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
        }
        b = ref.Get();
        if (b && b->enabled_ && !b->enabledNow_ && b->Owner().activeInHierarchy_) Enable(*b);
    }
}

void World::Enable(Behaviour& b) {
    // Set before OnEnable runs, so that a hook that touches the active or enabled state finds the
    // behaviour enabled already and does not enable it twice.
    b.enabledNow_ = true;
    // Enabling again before Start queues the behaviour a second time; StartPending skips the extra
    // entry through started_.
    if (!b.started_) startQueue_.emplace_back(&b);
    b.OnEnable();
}

void World::Disable(Behaviour& b) {
    b.enabledNow_ = false;
    b.OnDisable();
}

// Stops where the activity does not change, since the flags below follow from it. Behaviours are
// collected, not called, so the whole subtree has its new flags before a hook sees it.
void World::ApplyActive(SceneObject& object, bool parentActive, std::vector<Ref<Behaviour>>& woken,
                        std::vector<Behaviour*>& disabled) {
    bool active = parentActive && object.activeSelf_;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    ++activityVersion_;
    for (const auto& c : object.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) {
            // A behaviour that is not enabled but still has routines is collected too, because
            // deactivation has to stop them.
            if (active)
                woken.emplace_back(b);
            else if (b->enabledNow_ || b->routineCount_ > 0)
                disabled.push_back(b);
        }
    for (const auto& child : object.transform_.children_)
        ApplyActive(*child, active, woken, disabled);
}

void World::RefreshActive(SceneObject& object) {
    SceneObject* parent = object.transform_.parent_;
    std::vector<Ref<Behaviour>> woken;
    std::vector<Behaviour*> disabled;
    ApplyActive(object, parent ? parent->activeInHierarchy_ : true, woken, disabled);
    if (building_ > 0) return;
    // Turned into handles because one OnDisable may destroy a later behaviour in the list.
    std::vector<Ref<Behaviour>> toDisable(disabled.begin(), disabled.end());
    for (auto& ref : toDisable) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        routines_.StopAll(*b);
        if (b->enabledNow_) Disable(*b);
    }
    ActivateBehaviours(woken);
}

// A behaviour not yet awoken is left to ActivateBehaviours, which calls Awake first. Unlike
// deactivating the object, clearing the enabled flag does not stop routines here.
void World::RefreshEnabled(Behaviour& b) {
    ++activityVersion_;
    if (building_ > 0 || !b.Owner().activeInHierarchy_) return;
    if (b.enabled_ && !b.enabledNow_ && b.awoken_)
        Enable(b);
    else if (!b.enabled_ && b.enabledNow_)
        Disable(b);
}

// Hands ownership to the caller; dropping the result destroys the object.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    SceneObject* parent = object.transform_.parent_;
    auto& siblings = parent ? parent->transform_.children_ : roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<SceneObject>& p) { return p.get() == &object; });
    assert(it != siblings.end());
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object.transform_.parent_ = nullptr;
    // A part leaving its figure changes the figure's shape; the figure's root may go anywhere.
    if (Skeleton* s = object.transform_.skeleton_; s && object.transform_.node_ != 0) s->Break();
    return owned;
}

void World::Reparent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    if (object.transform_.parent_ == parent) return;
    assert(!parent || !parent->GetTransform().IsChildOf(object.GetTransform()));
    Transform& t = object.transform_;
    // The world pose is read before Detach, because afterwards the old parent is gone from the
    // chain.
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    Vec3 scale = t.LossyScale();
    auto owned = Detach(object);
    t.parent_ = parent;
    // Stamped after the parent changes so that kept matrices and MovedSince notice it even when
    // the local values stay.
    t.MarkMoved();
    (parent ? parent->transform_.children_ : roots_).push_back(std::move(owned));
    if (parent) object.persistent_ = false;
    if (worldPositionStays) {
        t.SetPosition(position);
        t.SetRotation(rotation);
        Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 becomes local 0.5. A parent axis of 0 cannot be
        // divided out, so the world value is stored as it is.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        t.SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                         divide(scale.z, parentScale.z)});
    }
    RefreshActive(object);
}

void World::Destroy(SceneObject& object, float delay) {
    if (delay > 0)
        delayed_.push_back({Ref<Object>(&object), time_.time + delay});
    else
        destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component, float delay) {
    if (delay > 0)
        delayed_.push_back({Ref<Object>(&component), time_.time + delay});
    else
        destroyQueue_.emplace_back(&component);
}

void World::DestroyImmediate(SceneObject& object) { DestroyNow(object); }
void World::DestroyImmediate(Component& component) { DestroyNow(component); }

// Slots are blanked rather than erased so that a hook pass in progress and the indices held by
// other components stay valid.
void World::RetireComponent(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        routines_.StopAll(*b);
        behaviours_[b->behaviourIndex_] = nullptr;
        for (int hook = 0; hook < 3; ++hook)
            if (b->frameHooks_ & (1 << hook)) hookLists_[hook][b->hookIndex_[hook]] = nullptr;
    }
    components_[component.worldIndex_] = nullptr;
    ++componentsVersion_;
    listsHaveHoles_ = true;
    component.MarkDestroyed();
}

// Runs OnDisable and OnDestroy first, while the target still counts as alive, then marks and
// removes it. dying_ stops a hook from destroying the same target again; destroyHeard_ keeps
// OnDestroy to one call when the destruction of a child and of its parent overlap.
void World::DestroyNow(Object& target) {
    if (!target.IsAlive() || target.dying_) return;
    target.dying_ = true;
    auto* object = dynamic_cast<SceneObject*>(&target);
    std::vector<Ref<Behaviour>> hooks;
    if (object) {
        for (auto* b : object->GetComponentsInChildren<Behaviour>(true)) hooks.emplace_back(b);
    } else if (auto* b = dynamic_cast<Behaviour*>(&target)) {
        hooks.emplace_back(b);
    }
    for (auto& ref : hooks) {
        Behaviour* b = ref.Get();
        if (b && b->enabledNow_) Disable(*b);
        b = ref.Get();
        if (b && b->awoken_ && !b->destroyHeard_) {
            b->destroyHeard_ = true;
            b->OnDestroy();
        }
    }
    if (!target.IsAlive()) return;  // a hook destroyed it already
    if (object) {
        // Collected again: the hooks may have added components or children.
        for (auto* c : object->GetComponentsInChildren<Component>(true)) RetireComponent(*c);
        // The list grows while it is walked, so grandchildren and deeper objects are reached too.
        std::vector<SceneObject*> subtree{object};
        for (std::size_t i = 0; i < subtree.size(); ++i)
            for (const auto& child : subtree[i]->transform_.children_)
                subtree.push_back(child.get());
        for (SceneObject* o : subtree) o->MarkDestroyed();
        graveyard_.push_back(Detach(*object));
    } else {
        auto& component = static_cast<Component&>(target);
        RetireComponent(component);
        auto& list = component.Owner().components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& p) {
            return p.get() == &component;
        });
        graveyardComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void World::DontDestroyOnLoad(SceneObject& root) {
    if (root.transform_.parent_) {
        Log::Warn("Only root objects can be kept across world loads: " + root.Name());
        return;
    }
    root.persistent_ = true;
}

void World::UnloadScene() {
    // Collected first because DestroyNow removes entries from roots_, and read through handles
    // since a hook may have destroyed another root.
    std::vector<Ref<SceneObject>> doomed;
    for (const auto& root : roots_)
        if (!root->persistent_) doomed.emplace_back(root.get());
    for (auto& ref : doomed)
        if (SceneObject* o = ref.Get()) DestroyNow(*o);
}

template <class Fn>
void World::ForEachBehaviour(std::vector<Behaviour*>& list, Fn&& fn) {
    // Behaviours added during the pass wait for the next frame; removed ones leave a hole.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (b && b->started_ && b->enabledNow_) fn(*b);
    }
}

void World::FixedUpdateAll() {
    ForEachBehaviour(hookLists_[0], [](Behaviour& b) { b.FixedUpdate(); });
}

void World::StartPending() {
    // Taken out whole, so that behaviours enabled by a Start wait for the next call. Entries
    // disabled in the meantime are dropped; Enable queues them again.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b || b->started_ || !b->enabledNow_) continue;
        b->started_ = true;
        b->Start();
    }
}

void World::UpdateAll() {
    ForEachBehaviour(hookLists_[1], [](Behaviour& b) { b.Update(); });
}

void World::LateUpdateAll() {
    ForEachBehaviour(hookLists_[2], [](Behaviour& b) { b.LateUpdate(); });
}

void World::EndOfFrame() {
    std::erase_if(delayed_, [this](const DelayedDestroy& d) {
        if (!d.target) return true;
        // The margin absorbs rounding in the clock: with due at 2.0, a time of 1.9999995 already
        // counts.
        if (time_.time + kTimeEpsilon < d.due) return false;
        destroyQueue_.push_back(d.target);
        return true;
    });
    // Hooks run by DestroyNow may queue more destruction, which is finished in this same frame.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    graveyard_.clear();
    graveyardComponents_.clear();
    if (!listsHaveHoles_) return;
    std::erase(components_, nullptr);
    std::erase(behaviours_, nullptr);
    // RetireComponent finds slots by these indices, so they must match the closed-up lists before
    // anything else is destroyed.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
    for (int hook = 0; hook < 3; ++hook) {
        std::erase(hookLists_[hook], nullptr);
        for (std::size_t i = 0; i < hookLists_[hook].size(); ++i)
            hookLists_[hook][i]->hookIndex_[hook] = i;
    }
    listsHaveHoles_ = false;
}

}  // namespace platform
