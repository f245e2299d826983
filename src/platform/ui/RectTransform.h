// An interface rectangle: placed by anchors in its parent's rectangle, in the canvas's units;
// the canvas scales those to screen pixels (origin bottom left, y up). The object's transform
// holds the placement, so a world position set directly stays where it was put.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace platform {

struct ScreenRect {
    Vec2 min, max;
    Vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class RectTransform : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    bool raycastTarget = false;  // catches the pointer (buttons and pointer events always do)

    void Bind(FieldBinder& b) override;
    void OnContentLoaded() override;

    Vec2 Size() const;
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The rectangle on screen, from the world placement of its corners.
    ScreenRect GetScreenRect() const;

private:
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    Vec2 AnchorReference() const;
    Vec2 initialAnchoredPosition_;
};

}  // namespace platform
