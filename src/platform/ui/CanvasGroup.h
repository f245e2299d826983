// A group of interface elements with one common opacity.
#pragma once
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Bind(FieldBinder& b) override {
        b.Field("alpha", alpha);
        b.Field("interactable", interactable);
        b.Field("blocksRaycasts", blocksRaycasts);
    }
    void Validate(const ContentCheck& check) const override { check.InRange("alpha", alpha, 0, 1); }
    // The product of this group's opacity and those of the groups above it.
    float EffectiveAlpha() const;
};

}  // namespace platform
