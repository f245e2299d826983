/*
 * Moves a rectangle between its portrait and landscape places when the screen's shape changes.
 * Apply compares the shape with the last one applied and returns early if they match, so repeated
 * calls cost little.
 */
#include "ui/ShapeLayout.h"

#include <utility>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

void ShapeLayout::Bind(platform::FieldBinder& b) {
    b.Field("portraitAnchorMin", portrait.anchorMin);
    b.Field("portraitAnchorMax", portrait.anchorMax);
    b.Field("portraitPivot", portrait.pivot);
    b.Field("portraitPosition", portrait.anchoredPosition);
    b.Field("landscapeAnchorMin", landscape.anchorMin);
    b.Field("landscapeAnchorMax", landscape.anchorMax);
    b.Field("landscapePivot", landscape.pivot);
    b.Field("landscapePosition", landscape.anchoredPosition);
}

void ShapeLayout::Apply() {
    // A square screen counts as portrait: 1000 by 1000 gives 0, 1001 by 1000 gives 1.
    const int shape = platform::Screen::Width() > platform::Screen::Height() ? 1 : 0;
    auto* rect = GetComponent<platform::RectTransform>();
    if (!rect || shape == applied_) return;
    // Recorded only once a rectangle is found, so a call without one leaves the change to be made
    // later.
    applied_ = shape;
    // A child's place is kept from the anchors within this rectangle; its node stands from this
    // rectangle's pivot, so a new pivot would carry the children off their places.
    std::vector<std::pair<platform::RectTransform*, platform::Vec2>> children;
    const platform::Transform& node = GetTransform();
    for (int i = 0; i < node.ChildCount(); ++i)
        if (auto* child = node.GetChild(i).Owner().GetComponent<platform::RectTransform>())
            children.emplace_back(child, child->AnchoredPosition());
    const Place& place = shape ? landscape : portrait;
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    // Follows the anchors and pivot, since an anchored position is measured from them.
    rect->SetAnchoredPosition(place.anchoredPosition);
    // Puts the children back last, after the new pivot is in place.
    for (auto& [child, at] : children) child->SetAnchoredPosition(at);
}
