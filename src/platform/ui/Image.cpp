/*
 * Turns an image's content fields into its members and checks them. The shape is bound as a word:
 * the current value becomes its name, the binder may replace it, and the result is looked up to
 * give the enum back.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"

namespace platform {

void Image::Bind(FieldBinder& b) {
    b.Field("color", color);
    // Both directions use this table, so a shape without a row has an empty name and fails the
    // lookup below. The error message lists the words separately.
    static constexpr std::pair<Shape, const char*> kNames[] = {{Shape::Rect, "rect"},
                                                               {Shape::Rounded, "rounded"},
                                                               {Shape::Circle, "circle"},
                                                               {Shape::Ring, "ring"},
                                                               {Shape::Triangle, "triangle"}};
    std::string name;
    for (const auto& [s, n] : kNames)
        if (s == shape) name = n;
    b.Field("shape", name);
    const auto* named = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const auto& entry) { return name == entry.second; });
    // Throwing before the assignment leaves the old shape in place, though color is already bound
    // by then.
    if (named == std::end(kNames))
        throw ContentError("", Name(), "Image.shape",
                           "expects rect, rounded, circle, ring or triangle, got '" + name + "'");
    shape = named->first;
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
