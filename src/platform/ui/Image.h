// A coloured shape filling the element's rectangle: a plain or rounded rectangle, a disc, a
// ring or a triangle pointing up the element's y axis (drawn antialiased at any size), or a texture
// from the content. A drop shadow lifts panels and buttons off the scene behind them.
#pragma once
#include <memory>
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace platform {

class Image : public Behaviour {
public:
    enum class Shape { Rect, Rounded, Circle, Ring, Triangle };

    Color color;
    Shape shape = Shape::Rect;
    float cornerRadius = 24;  // canvas units, for rounded rectangles
    float ringWidth = 12;     // canvas units, for rings
    bool shadow = false;
    AssetRef<Texture> texture;  // drawn tinted by color, over the whole rectangle

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
};

}  // namespace platform
