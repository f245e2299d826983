// A pressable interface element: its click (a release over it after a press on it) calls the
// operations bound in content.
#pragma once
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<BoundOperation> onClick;

    void Bind(FieldBinder& b) override {
        b.Field("interactable", interactable);
        b.Field("onClick", onClick);
    }
};

}  // namespace platform
