// Applies the speed buttons: keeps the focused agent (highlighted, buttons shown) and the
// locked agent (whose speed is changed while a button is held).
#pragma once
#include "flow/SingletonMono.h"
#include "flow/SpeedAgent.h"

class SpeedMaster : public SingletonMono<SpeedMaster> {
public:
    void Bind(platform::FieldBinder& b) override;

    void StartLevel();
    void HighlightAgent(SpeedAgent* sa);
    void ToggleAimObj(bool toggle);
    void StopHighlight();
    void ToggleSpeedBtns(bool toggle);
    void ReleaseTarget();

    bool TargetLocked() const { return targetLocked; }
    SpeedAgent* LockedAgent() const { return lockedAgent.Get(); }
    SpeedAgent* FocusAgent() const { return focusAgent.Get(); }

private:
    platform::Ref<platform::SceneObject> aimObj;
    platform::Ref<platform::SceneObject> speedBtnsObj;
    platform::Ref<SpeedAgent> focusAgent;
    platform::Ref<SpeedAgent> lockedAgent;
    bool targetLocked = false;
};
