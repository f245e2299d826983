// Places an interface rectangle one way on a portrait screen and another on a landscape one (a
// panel below the scene it is about in portrait, beside it in landscape), and again whenever the
// screen turns from one shape to the other. Its children keep their places within it.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec2.h"

class ShapeLayout : public platform::Behaviour {
public:
    struct Place {
        platform::Vec2 anchorMin{0.5f, 0.5f};
        platform::Vec2 anchorMax{0.5f, 0.5f};
        platform::Vec2 pivot{0.5f, 0.5f};
        platform::Vec2 anchoredPosition{0, 0};
    };

    void Bind(platform::FieldBinder& b) override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();

    Place portrait;
    Place landscape;
    int applied_ = -1;  // the shape last placed for: 0 portrait, 1 landscape
};
