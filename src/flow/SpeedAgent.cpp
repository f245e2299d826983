/*
 * Forwards a speed change to the animator and the trace, and a highlight switch to the highlight.
 * A missing animator or highlight is skipped, while the speed is stored and traced either way.
 */
#include "flow/SpeedAgent.h"

#include "platform/io/Trace.h"

void SpeedAgent::Bind(platform::FieldBinder& b) {
    b.Field("highlight", highlight);
    b.Field("beamTargetTransf", beamTargetTransf);
    b.Field("anim", anim);
}

void SpeedAgent::SetSpeed(float value) {
    if (platform::Animator* a = anim.Get()) a->SetSpeed(value);
    speed = value;
    platform::Trace::Emit("speed", {{"agent", Name()}, {"speed", value}});
}

void SpeedAgent::ToggleHighlight(bool toggle) {
    if (platform::Highlight* h = highlight.Get()) h->SetOn(toggle);
}
