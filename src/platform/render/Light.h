// The scene's directional light: it shines along the object's forward axis. The renderer uses
// the first active one, or a light from above and behind the camera when there is none.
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

    void Bind(FieldBinder& b) override {
        b.Field("color", color);
        b.Field("intensity", intensity);
        b.Field("ambientColor", ambientColor);
    }
    void Validate(const ContentCheck& check) const override {
        check.NonNegative("intensity", intensity);
    }
};

}  // namespace platform
