// A speed button: its group's opacity shows whether its speed is applied, and it pulses while
// it is.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/AnimatedUI.h"

class SpeedButton : public AnimatedUI {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void Highlight();
    void StopHighlight();

private:
    float scale1 = 0.95f;
    float scale2 = 1.1f;
    float T = 0.8f;
    platform::Ref<platform::CanvasGroup> buttonGroup;
};
