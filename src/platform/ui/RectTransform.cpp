/*
 * Turns anchors, pivot and size delta into a local position and a size, both measured against the
 * parent's rectangle. The position is stored in the transform, while sizes are worked out on each
 * call, climbing the parents for as long as they have rectangles.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

namespace platform {

void RectTransform::Bind(FieldBinder& b) {
    b.Field("anchorMin", anchorMin);
    b.Field("anchorMax", anchorMax);
    b.Field("pivot", pivot);
    b.Field("anchoredPosition", initialAnchoredPosition_);
    b.Field("sizeDelta", sizeDelta);
    b.Field("raycastTarget", raycastTarget);
}

// Applied only now because the reference point needs the anchors, the pivot and the parent's size.
void RectTransform::OnContentLoaded() { SetAnchoredPosition(initialAnchoredPosition_); }

Vec2 RectTransform::ParentSize() const {
    Transform* parent = GetTransform().Parent();
    if (!parent) return {float(Screen::Width()), float(Screen::Height())};
    // A rectangle takes precedence over a canvas on the same object.
    if (auto* rect = parent->Owner().GetComponent<RectTransform>()) return rect->Size();
    if (auto* canvas = parent->Owner().GetComponent<Canvas>()) return canvas->Size();
    return {float(Screen::Width()), float(Screen::Height())};
}

Vec2 RectTransform::ParentPivot() const {
    Transform* parent = GetTransform().Parent();
    if (parent)
        if (auto* rect = parent->Owner().GetComponent<RectTransform>()) return rect->pivot;
    return {0.5f, 0.5f};
}

// The point, relative to the parent's pivot, where an anchored position of 0 puts this pivot. In a
// parent 1000 wide with pivot 0.5, anchors 0 and 1 span -500 to 500, and a pivot of 0.25 gives
// -250.
Vec2 RectTransform::AnchorReference() const {
    Vec2 size = ParentSize();
    Vec2 parentMin{-ParentPivot().x * size.x, -ParentPivot().y * size.y};
    Vec2 lo{parentMin.x + anchorMin.x * size.x, parentMin.y + anchorMin.y * size.y};
    Vec2 hi{parentMin.x + anchorMax.x * size.x, parentMin.y + anchorMax.y * size.y};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

// Anchors 0 and 1 in a parent 1000 wide with a size delta of -40 give 960; equal anchors leave
// just the size delta.
Vec2 RectTransform::Size() const {
    Vec2 parent = ParentSize();
    return {(anchorMax.x - anchorMin.x) * parent.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.y + sizeDelta.y};
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3& local = GetTransform().LocalPosition();
    Vec2 ref = AnchorReference();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Vec2 ref = AnchorReference();
    Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({ref.x + position.x, ref.y + position.y, local.z});
}

ScreenRect RectTransform::GetScreenRect() const {
    Vec2 size = Size();
    Vec3 lo = GetTransform().TransformPoint({-pivot.x * size.x, -pivot.y * size.y, 0});
    Vec3 hi = GetTransform().TransformPoint({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0});
    // A negative scale swaps the corners, and Contains needs min below max.
    return {{std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
            {std::max(lo.x, hi.x), std::max(lo.y, hi.y)}};
}

}  // namespace platform
