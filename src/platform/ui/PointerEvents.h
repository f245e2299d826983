// Calls bound operations when the pointer goes down on this element and when that press ends
// (wherever the pointer is then): for elements that are held, like the speed buttons.
#pragma once
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

class PointerEvents : public Behaviour {
public:
    std::vector<BoundOperation> onPointerDown;
    std::vector<BoundOperation> onPointerUp;

    void Bind(FieldBinder& b) override {
        b.Field("onPointerDown", onPointerDown);
        b.Field("onPointerUp", onPointerUp);
    }
};

}  // namespace platform
