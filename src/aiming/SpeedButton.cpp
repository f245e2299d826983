/*
 * Makes a speed button pulse between two scales at full opacity, and returns it to a dimmed, still
 * state. Validate keeps the scales and the period T above zero.
 */
#include "aiming/SpeedButton.h"

#include <limits>

#include "platform/content/ContentCheck.h"

void SpeedButton::Bind(platform::FieldBinder& b) {
    b.Field("scale1", scale1);
    b.Field("scale2", scale2);
    b.Field("T", T);
    b.Field("buttonGroup", buttonGroup);
}

void SpeedButton::Validate(const platform::ContentCheck& check) const {
    check.InRange("scale1", scale1, 0.01f, 10);
    check.InRange("scale2", scale2, 0.01f, 10);
    check.InRange("T", T, 0.01f, 60);
}

void SpeedButton::Highlight() {
    if (platform::CanvasGroup* group = buttonGroup.Get()) group->alpha = 1;
    // The largest finite float: the pulse does not end by itself.
    Tween(scale1, scale2, T, true, std::numeric_limits<float>::max());
}

// Dims the button rather than hiding it.
void SpeedButton::StopHighlight() {
    if (platform::CanvasGroup* group = buttonGroup.Get()) group->alpha = 0.6f;
    StopTween();
    // Set after the tween has stopped, because the pulse can end at any scale between scale1 and
    // scale2.
    GetTransform().SetLocalScale({1, 1, 1});
}
