// Hands the primary pointer to the interface each frame, right after input is polled: presses
// and clicks go to the topmost element under the pointer that catches it, and the end of a press
// to the element that heard it.
#pragma once
#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class UIEvents {
public:
    explicit UIEvents(World& world);
    ~UIEvents();
    UIEvents(const UIEvents&) = delete;
    UIEvents& operator=(const UIEvents&) = delete;

    void Process();
    // The topmost active element under the point that catches the pointer, or nullptr.
    RectTransform* HitTest(Vec2 screenPoint) const;
    // The centre of the first active element with that name, for input scripts.
    std::optional<Vec2> ElementCentre(const std::string& name) const;

private:
    World& world_;
    Ref<RectTransform> pressed_;
    Ref<PointerEvents> held_;  // the element that heard the press, told of its end
};

}  // namespace platform
