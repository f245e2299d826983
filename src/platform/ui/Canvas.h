// The root of an interface tree: scales a reference layout (1080x1920 by default) to the screen,
// blending between fitting the width and the height, and lays its tree out again when the
// screen size changes.
#pragma once
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

namespace platform {

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0: fit the width, 1: fit the height
    int sortingOrder = 0;             // canvases with a higher order are on top

    void Bind(FieldBinder& b) override {
        b.Field("referenceResolution", referenceResolution);
        b.Field("matchWidthOrHeight", matchWidthOrHeight);
        b.Field("sortingOrder", sortingOrder);
    }
    void Validate(const ContentCheck& check) const override {
        check.Require(referenceResolution.x > 0 && referenceResolution.y > 0, "referenceResolution",
                      "must be positive in both axes");
        check.InRange("matchWidthOrHeight", matchWidthOrHeight, 0, 1);
    }
    void Awake() override;
    void LateUpdate() override;

    float ScaleFactor() const;
    // The canvas rectangle in its own units, as last laid out.
    Vec2 Size() const;

private:
    void Place();
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    Vec2 size_;
};

}  // namespace platform
