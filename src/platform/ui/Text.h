// A text label in the element's rectangle: one or more lines ('\n'), centred vertically and
// aligned left, centre or right; an optional soft shadow keeps it readable over the scene.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace platform {

class Text : public Behaviour {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    float fontSize = 48;  // canvas units
    Color color;
    Alignment alignment = Alignment::Center;
    bool shadow = true;

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace platform
