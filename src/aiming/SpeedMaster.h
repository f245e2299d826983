// Applies the speed buttons: keeps the focused agent (highlighted, buttons shown) and the
// locked agent (whose speed is changed while a button is held).
#pragma once
#include "aiming/SpeedButton.h"
#include "flow/SpeedAgent.h"
#include "platform/core/SingletonMono.h"
#include "ui/HandIcon.h"

class SpeedMaster : public SingletonMono<SpeedMaster> {
public:
    void Bind(platform::FieldBinder& b) override;

    void StartLevel();
    void HighlightAgent(SpeedAgent* sa);
    void ToggleAimObj(bool toggle);
    void StopHighlight();
    void ToggleSpeedBtns(bool toggle);
    // The buttons' press and release.
    void Speedup();
    void SlowDown();
    void ReleaseTarget();

    bool TargetLocked() const { return targetLocked; }
    SpeedAgent* LockedAgent() const { return lockedAgent.Get(); }
    SpeedAgent* FocusAgent() const { return focusAgent.Get(); }

private:
    void Press(SpeedButton* pressed, SpeedButton* other, float speed, bool speedUp);
    void LockTargetSpeed(SpeedAgent* sa, float speed);
    float SpeedLow() const;
    float SpeedHigh() const;

    platform::Ref<platform::SceneObject> aimObj;
    platform::Ref<platform::SceneObject> speedBtnsObj;
    platform::Ref<SpeedButton> slowdownBtn;
    platform::Ref<SpeedButton> speedupBtn;
    platform::Ref<HandIcon> handIcon;
    platform::Ref<SpeedAgent> focusAgent;
    platform::Ref<SpeedAgent> lockedAgent;
    bool targetLocked = false;
};
