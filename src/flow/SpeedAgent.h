// Base of every object whose speed the player changes: the speed factor (1 is normal), the
// highlight and the point the beam and the locked view aim at.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Highlight.h"

class SpeedAgent : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;

    virtual float Speed() const { return speed; }
    // Also sets the animation's playback speed.
    virtual void SetSpeed(float value);
    void ToggleHighlight(bool toggle);
    void InitSimulation() { SetSpeed(1); }
    platform::SceneObject* BeamTargetTransf() const { return beamTargetTransf.Get(); }

protected:
    platform::Ref<platform::Animator> anim;

private:
    platform::Ref<platform::Highlight> highlight;
    platform::Ref<platform::SceneObject> beamTargetTransf;
    float speed = 0;  // until first set
};
