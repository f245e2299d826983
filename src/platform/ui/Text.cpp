/*
 * Reads a label's settings from content, mapping the alignment's name to its enum value, and
 * checks the font size.
 */
#include "platform/ui/Text.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"

namespace platform {

void Text::Bind(FieldBinder& b) {
    b.Field("text", text);
    b.Field("fontSize", fontSize);
    b.Field("color", color);
    // Starts as the current alignment's name, so a value Field leaves alone passes the tests below
    // unchanged.
    std::string align = alignment == Alignment::Left    ? "left"
                        : alignment == Alignment::Right ? "right"
                                                        : "center";
    b.Field("alignment", align);
    // Case matters, and the spelling "centre" is refused too.
    if (align == "left")
        alignment = Alignment::Left;
    else if (align == "right")
        alignment = Alignment::Right;
    else if (align == "center")
        alignment = Alignment::Center;
    else
        throw ContentError("", Name(), "Text.alignment",
                           "expects left, center or right, got '" + align + "'");
    b.Field("shadow", shadow);
}

void Text::Validate(const ContentCheck& check) const {
    check.InRange("fontSize", fontSize, 1, 1000);
}

}  // namespace platform
