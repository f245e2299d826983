/*
 * Recomputes the scale when enabled and again on LateUpdate, so a changed canvas, rectangle size
 * or position is picked up without an event. Fit gathers the measurements, FittingScale turns them
 * into one factor from 0 to 1, and Fit writes it to x and y when it differs.
 */
#include "ui/FitInCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void FitInCanvas::Bind(platform::FieldBinder& b) { b.Field("margin", margin); }

void FitInCanvas::Validate(const platform::ContentCheck& check) const {
    check.InRange("margin", margin, 0, 1000);
}

float FitInCanvas::FittingScale(platform::Vec2 size, platform::Vec2 offset,
                                platform::Vec2 canvasSize, float margin) {
    // Each half of the rectangle reaches from its centre, offset from the canvas's centre.
    auto fit = [margin](float half, float room, float off) {
        // A half height of 800 centred in a canvas 1080 high, with margin 40, gives (540 - 40) /
        // 800 = 0.625. An empty side asks for no shrinking and avoids dividing by zero.
        return half > 0 ? (room - margin - std::abs(off)) / half : 1.0f;
    };
    const float s = std::min({1.0f, fit(size.x / 2, canvasSize.x / 2, offset.x),
                              fit(size.y / 2, canvasSize.y / 2, offset.y)});
    // Room smaller than margin plus offset makes the quotient negative, which would mirror the
    // rectangle; it collapses to 0 instead.
    return std::max(s, 0.0f);
}

void FitInCanvas::Fit() {
    auto* rect = GetComponent<platform::RectTransform>();
    auto* canvas = Owner().GetComponentInParent<platform::Canvas>();
    if (!rect || !canvas) return;
    const float s = FittingScale(rect->Size(), rect->AnchoredPosition(), canvas->Size(), margin);
    const platform::Vec3 scale = GetTransform().LocalScale();
    if (scale.x != s || scale.y != s) GetTransform().SetLocalScale({s, s, scale.z});
}
