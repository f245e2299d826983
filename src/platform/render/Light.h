// The scene's directional light: it shines along the object's forward axis and casts the sun's
// shadows. The renderer uses the active one made last (a level's own over the main scene's), or
// a light from above and behind the camera when there is none.
#pragma once
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

class Light : public Component {
public:
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    Color ambientColor{0.55f, 0.6f, 0.7f, 1};  // what faces turned away from the light get
    // How far ahead of the camera the light casts shadows (with the shadow map), in units.
    float shadowDistance = 30;

    void Bind(FieldBinder& b) override {
        b.Field("color", color);
        b.Field("intensity", intensity);
        b.Field("ambientColor", ambientColor);
        b.Field("shadowDistance", shadowDistance);
    }
    void Validate(const ContentCheck& check) const override {
        check.NonNegative("intensity", intensity);
        check.Positive("shadowDistance", shadowDistance);
    }
};

}  // namespace platform
