// Hands every pointer to the interface each frame, right after input is polled: each pointer's
// presses and clicks go to the topmost element under it that catches the pointer, and the end of
// its press to the element that heard that press, whatever the other pointers do.
#pragma once
#include <map>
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

    // takePresses false: only the ends of presses are handed out (an element that heard a press
    // always hears its end), new presses are not.
    void Process(bool takePresses = true);
    // The topmost active element under the point that catches the pointer, or nullptr.
    RectTransform* HitTest(Vec2 screenPoint) const;
    // The centre of the first active element with that name, for input scripts.
    std::optional<Vec2> ElementCentre(const std::string& name) const;

private:
    struct Press {
        Ref<RectTransform> pressed;
        Ref<PointerEvents> held;  // the element that heard the press, told of its end
    };
    void PressAt(int pointer, Vec2 at);
    void ReleaseAt(int pointer, Vec2 at);

    World& world_;
    std::map<int, Press> presses_;  // by pointer number
};

}  // namespace platform
