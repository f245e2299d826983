// A component with per-frame hooks and routines. Lifecycle: Awake when first created in an
// active hierarchy (else on first activation), OnEnable then and on every later activation,
// Start once before the first Update; OnDisable on deactivation (which also stops the routines)
// and OnDestroy when destroyed.
#pragma once
#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/loop/Routine.h"

namespace platform {

class Collider;

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledNow_; }

    // Takes a routine whose first step has run; logs an error and drops it when the object is
    // inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class World;
    friend class RoutineScheduler;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNow_ = false;    // OnEnable ran and OnDisable has not yet
    bool destroyHeard_ = false;  // OnDestroy ran (a hook may destroy an ancestor meanwhile)
    int routineCount_ = 0;
    std::size_t behaviourIndex_ = 0;  // place in the world's behaviour list
    std::size_t hookIndex_[3] =
        {};  // places in the world's lists of FixedUpdate, Update, LateUpdate
};

}  // namespace platform
