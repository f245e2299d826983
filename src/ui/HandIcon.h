// The hand that presses the held speed button in recording mode: it appears at the button,
// waits, scales to its pressed size, and on release scales back, waits and disappears. As a
// first-time player's hint it pulses over a button, pressing it again and again.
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
    void Pulse(platform::Vec2 position);
    void HideImmediately();

private:
    platform::Routine ILerpScale(float scale0, float scale1, float T);
    platform::Routine IHoldDown();
    platform::Routine IPullUp();
    platform::Routine IPulse();
    // Puts the hand, at its full size, at position and shows it; false without a hand.
    bool ShowAt(platform::Vec2 position);
    void SetHandScale(float s);

    float heldDownScale = 0.85f;
    float zoomTime = 0.15f;
    float delayTime = 0.2f;
    platform::Ref<platform::RectTransform> handRect;
};
