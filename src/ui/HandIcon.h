// The hand that presses the held speed button in recording mode: it appears at the button,
// waits, scales to its pressed size, and on release scales back, waits and disappears.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

class HandIcon : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void HoldDown(platform::Vec2 position);
    void PullUp();
    void HideImmediately();

private:
    platform::Routine ILerpScale(float scale0, float scale1, float T);
    platform::Routine IHoldDown();
    platform::Routine IPullUp();
    void SetHandScale(float s);

    float heldDownScale = 0.85f;
    float zoomTime = 0.15f;
    float delayTime = 0.2f;
    platform::Ref<platform::RectTransform> handRect;
};
