// An interface element that pulses its scale whenever it is shown: optionally growing in from
// nothing first, and optionally shrinking away and hiding itself after a number of cycles.
#pragma once
#include "platform/content/FieldBinder.h"
#include "ui/AnimatedUI.h"

class Tween : public AnimatedUI {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;
    void OnDisable() override;

    // Shrinks to nothing from the current scale, then hides; only while the element runs.
    void Exit();
    void ExitImmediately();

private:
    platform::Routine ITweenDynamically();
    platform::Routine IExit();
    float Mean() const { return (scale1 + scale2) * 0.5f; }

    float scale1 = 0.9f;
    float scale2 = 1.1f;
    float T = 1;
    bool hasEntry = false;
    bool hasExit = false;
    float cycles = 1;
};
