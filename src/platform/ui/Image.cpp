/*
 * Reads an image's settings from content, turning the shape's enum value into a name and back, and
 * checks its two lengths.
 */
#include "platform/ui/Image.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"

namespace platform {

void Image::Bind(FieldBinder& b) {
    b.Field("color", color);
    // Field is handed the current shape's name, so a string it leaves unchanged maps back to the
    // same shape.
    std::string name = shape == Shape::Rect      ? "rect"
                       : shape == Shape::Rounded ? "rounded"
                       : shape == Shape::Circle  ? "circle"
                                                 : "ring";
    b.Field("shape", name);
    // The match is exact: "Rect" with a capital throws.
    if (name == "rect")
        shape = Shape::Rect;
    else if (name == "rounded")
        shape = Shape::Rounded;
    else if (name == "circle")
        shape = Shape::Circle;
    else if (name == "ring")
        shape = Shape::Ring;
    else
        throw ContentError("", Name(), "Image.shape",
                           "expects rect, rounded, circle or ring, got '" + name + "'");
    b.Field("cornerRadius", cornerRadius);
    b.Field("ringWidth", ringWidth);
    b.Field("shadow", shadow);
    b.Field("texture", texture);
}

void Image::Validate(const ContentCheck& check) const {
    check.NonNegative("cornerRadius", cornerRadius);
    check.NonNegative("ringWidth", ringWidth);
}

}  // namespace platform
