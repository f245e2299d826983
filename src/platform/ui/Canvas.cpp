/*
 * Scales a reference layout to the screen and keeps the size it was last laid out for. Place
 * writes the scale into the transform, and LateUpdate runs it again once the screen differs from
 * that size.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// Blending the logarithms treats doubling and halving alike: at match 0.5, a screen twice the
// reference width and equal in height scales by 2^0.5, about 1.41.
float Canvas::ScaleFactor() const {
    float w = std::log2(Screen::Width() / referenceResolution.x);
    float h = std::log2(Screen::Height() / referenceResolution.y);
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    // The stored size, not the screen's, so that LateUpdate can still read positions against the
    // old layout.
    if (laidOutWidth_ > 0) return size_;
    float s = ScaleFactor();
    return {Screen::Width() / s, Screen::Height() / s};
}

void Canvas::Place() {
    float s = ScaleFactor();
    GetTransform().SetPosition({Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0});
    GetTransform().SetLocalScale({s, s, 1});
    laidOutWidth_ = Screen::Width();
    laidOutHeight_ = Screen::Height();
    size_ = {Screen::Width() / s, Screen::Height() / s};
}

void Canvas::Awake() { Place(); }

void Canvas::LateUpdate() {
    if (laidOutWidth_ == Screen::Width() && laidOutHeight_ == Screen::Height()) return;
    // Anchored positions are read against the old size and written against the new one.
    auto rects = Owner().GetComponentsInChildren<RectTransform>(true);
    std::vector<std::pair<RectTransform*, Vec2>> anchored;
    for (auto* r : rects) anchored.emplace_back(r, r->AnchoredPosition());
    Place();
    for (auto& [rect, position] : anchored) rect->SetAnchoredPosition(position);
}

}  // namespace platform
