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

float FitInCanvas::FittingScale(platform::Vec2 size, platform::Vec2 pivotAt, platform::Vec2 pivot,
                                platform::Vec2 canvasSize, float margin) {
    // The rectangle grows from its pivot: each side may reach the canvas's edge less the margin.
    auto fit = [margin](float room, float at, float below, float above) {
        float s = 1;
        if (above > 0) s = std::min(s, (room / 2 - margin - at) / above);
        if (below > 0) s = std::min(s, (room / 2 - margin + at) / below);
        return s;
    };
    const float s =
        std::min(fit(canvasSize.x, pivotAt.x, pivot.x * size.x, (1 - pivot.x) * size.x),
                 fit(canvasSize.y, pivotAt.y, pivot.y * size.y, (1 - pivot.y) * size.y));
    return std::max(s, 0.0f);
}

void FitInCanvas::Fit() {
    auto* rect = GetComponent<platform::RectTransform>();
    auto* canvas = Owner().GetComponentInParent<platform::Canvas>();
    if (!rect || !canvas) return;
    // Placed in a parent that spans the canvas about its centre, as the panels' popups do.
    const platform::Vec3 at = GetTransform().LocalPosition();
    const float s = FittingScale(rect->Size(), {at.x, at.y}, rect->pivot, canvas->Size(), margin);
    const platform::Vec3 scale = GetTransform().LocalScale();
    if (scale.x != s || scale.y != s) GetTransform().SetLocalScale({s, s, scale.z});
}
