// A cue back to the agent that matters: once no agent has been under the aim for a moment, a
// pulsing marker rings the level's cue agent where it stands on screen, or an arrow at the
// screen's edge points the way to turn when it is out of view; a first-time player also reads
// how to aim. The cue goes in the frame an agent comes under the aim. Recording mode shows none.
#pragma once
#include <string>

#include "flow/LevelSetup.h"
#include "flow/SpeedAgent.h"
#include "platform/core/SingletonMono.h"
#include "platform/math/Vec2.h"
#include "platform/ui/RectTransform.h"

class AimCue : public SingletonMono<AimCue> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    // Outside the aiming phase the cue is taken down.
    void LateUpdate() override;

    // The player's aim this frame, while the player may aim: `focus` is the agent under it, or
    // none.
    void Aimed(SpeedAgent* focus);

    // The agent the cue shows the way to, or none while it is down.
    SpeedAgent* Shown() const { return shown_.Get(); }

private:
    void Show(SpeedAgent& agent);
    void Hide();
    // Puts the marker on the agent when it is on screen, else the arrow at the edge.
    void Place(SpeedAgent& agent);

    platform::Ref<platform::RectTransform> marker;
    platform::Ref<platform::RectTransform> arrow;
    platform::Ref<platform::SceneObject> hint;  // "DRAG TO AIM", for a first-time player
    float delay = 0.4f;          // seconds with nothing under the aim before the cue shows
    float edgeMargin = 90;       // interface units between the arrow's centre and the edge
    float markerPadding = 1.4f;  // the ring's size over the agent's larger side on screen
    float markerMin = 140;       // the ring's smallest and largest size, interface units
    float markerMax = 420;

    platform::Ref<SpeedAgent> shown_;
    std::string shownName_;  // for the trace, also once the agent is gone; empty: cue down
    bool aiming_ = false;    // the player was aiming last frame
    bool empty_ = false;     // nothing has been under the aim since emptySince_
    double emptySince_ = 0;  // game time of the first frame of that
};
