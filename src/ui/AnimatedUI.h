// Base of interface elements that animate themselves: pulses of the scale and flights of the
// anchored position, each a routine advancing with the scaled frame time.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

class AnimatedUI : public platform::Behaviour {
public:
    void Awake() override;

protected:
    // A sine pulse between two scales with period T, until tMax seconds of phase.
    void Tween(float scale1, float scale2, float T, bool resetScale, float tMax);
    void StopTween();
    void Highlight(float scaleIncrease, float T);
    void Disperse(platform::Vec2 v0, float direction, float speed, float distance);
    void FlyTowards(platform::Vec2 destination, float v0, float a, float stoppingDistance);

    platform::Routine ILerpScale(float scale0, float scale1, float T);
    platform::Routine ITween(float scale1, float scale2, float T, bool resetScale, float tMax);
    platform::Routine IHighlight(float scaleIncrease, float T);
    platform::Routine IDisperse(float direction, float speed, float distance);
    platform::Routine IFlyTowards(platform::Vec2 destination, float v0, float a,
                                  float stoppingDistance);

    // Both plane axes of the rectangle's local scale; read back from the horizontal one.
    float Scale() const;
    void SetScale(float s);

    platform::Ref<platform::RectTransform> rect;
    platform::RoutineHandle tweeningCor;
    platform::RoutineHandle highlightCor;
    platform::RoutineHandle flyingCor;

private:
    float Dt() const { return GetWorld().GetTime().deltaTime; }
};
