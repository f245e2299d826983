// A first-time player's hint: until the record says the introduction is complete, the tutorial
// hand pulses over the button that wins the level, with a short cue to hold it, whenever an
// agent is under the aim. The first press that changes a speed completes the introduction (see
// SpeedMaster). Recording mode has the hand follow the presses instead, so no hint shows there.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "ui/HandIcon.h"

class IntroHint : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void LateUpdate() override;

    bool Showing() const { return showing_; }

private:
    // The shown button that wins the current level, or null when none is or no hint is due.
    platform::SceneObject* DueButton() const;
    void Show(platform::SceneObject& button);
    void Hide();

    platform::Ref<HandIcon> handIcon;
    platform::Ref<platform::SceneObject> cue;
    platform::Ref<platform::SceneObject> slowdownBtn;
    platform::Ref<platform::SceneObject> speedupBtn;
    // From the button's centre, canvas pixels: the hand presses beside the label, the cue sits
    // above the button.
    platform::Vec2 handOffset{0, 0};
    platform::Vec2 cueOffset{0, 170};
    bool showing_ = false;
};
