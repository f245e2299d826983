// The outline-and-glow highlight of one object, switched on and off by the game; the renderer
// draws the outline of every mesh under an object whose highlight is on.
#pragma once
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Component.h"

namespace platform {

class Highlight : public Component {
public:
    Color outlineColor{1, 0.85f, 0.2f, 1};
    float outlineWidth = 0.03f;
    float glow = 0.5f;

    void Bind(FieldBinder& b) override {
        b.Field("outlineColor", outlineColor);
        b.Field("outlineWidth", outlineWidth);
        b.Field("glow", glow);
    }
    void Validate(const ContentCheck& check) const override {
        check.NonNegative("outlineWidth", outlineWidth);
        check.NonNegative("glow", glow);
    }
    bool IsOn() const { return on_; }
    void SetOn(bool on) { on_ = on; }

private:
    bool on_ = false;
};

}  // namespace platform
