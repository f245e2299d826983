// A soft dark disc on the ground under the object (characters, vehicles): cheap shadows that
// read well on a small screen. The disc lies at the world height groundHeight below the object.
#pragma once
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Component.h"

namespace platform {

class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.4f;
    float groundHeight = 0;

    void Bind(FieldBinder& b) override {
        b.Field("radius", radius);
        b.Field("opacity", opacity);
        b.Field("groundHeight", groundHeight);
    }
    void Validate(const ContentCheck& check) const override {
        check.NonNegative("radius", radius);
        check.InRange("opacity", opacity, 0, 1);
    }
};

}  // namespace platform
