// A switch of the settings panel: sounds, music or vibration. A click turns it over, applies
// it and saves the settings file; its knob sits right and its track takes the "on" colour while
// the setting is on.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class SettingSwitch : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override { Show(); }

    void Toggle();
    bool On() const;

private:
    bool& Setting() const;
    void Show();

    std::string setting = "sounds";  // "sounds", "music" or "vibration"
    platform::Ref<platform::Image> track;
    platform::Ref<platform::RectTransform> knob;
    platform::Color onColor{0.2f, 0.75f, 0.4f, 1};
    platform::Color offColor{0.55f, 0.57f, 0.62f, 1};
    float knobTravel = 50;  // canvas units either side of the track's centre
};
