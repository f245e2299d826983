// Shrinks an interface rectangle (a popup's panel) so that it fits its canvas with a margin,
// whatever the canvas's shape: in landscape the canvas is less tall than a portrait panel. It
// never grows past the size it was made at.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

class FitInCanvas : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // The scale that fits the rectangle in a canvas of canvasSize (canvas units), at most 1:
    // the rectangle grows about its pivot (0 to 1 of its size), which stands at pivotAt from the
    // canvas's centre.
    static float FittingScale(platform::Vec2 size, platform::Vec2 pivotAt, platform::Vec2 pivot,
                              platform::Vec2 canvasSize, float margin);

private:
    void Fit();

    float margin = 40;  // canvas units kept clear on every side
};
