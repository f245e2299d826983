// Applies the speed buttons: keeps the focused agent (highlighted, buttons shown) and the
// locked agent (whose speed is changed while a button is held). Each button may be held by a
// finger of its own: the last one pressed applies, and letting it go hands back to the other
// while that is still held.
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
    void ReleaseSpeedup();
    void ReleaseSlowDown();
    // Both buttons let go at once.
    void ReleaseTarget();

    bool TargetLocked() const { return targetLocked; }
    SpeedAgent* LockedAgent() const { return lockedAgent.Get(); }
    SpeedAgent* FocusAgent() const { return focusAgent.Get(); }

private:
    void Press(bool speedUp, bool tapSound);
    void Release(bool speedUp);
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
    bool slowDownHeld = false;
    bool speedupHeld = false;
    bool speedupApplies = false;  // which held button's speed applies: the last one pressed
};
