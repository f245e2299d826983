// An operation of a component called by name from content (a button's click, a press or a
// release): the target component and the name under which its Bind lists the operation.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

struct BoundOperation {
    Ref<Component> target;
    std::string op;

    // Calls the operation; false when the target is gone or has no such operation.
    bool Invoke() const;
    // Whether the component's binding lists an operation of that name.
    static bool Exists(Component& component, const std::string& op);
};

}  // namespace platform
