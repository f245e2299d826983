/*
 * Maps a switch's name to one flag of the shared Settings and draws that flag. The switch keeps no
 * copy of the state: Toggle writes the flag, applies and saves it, then redraws.
 */
#include "ui/SettingSwitch.h"

#include "platform/content/ContentCheck.h"
#include "platform/io/Haptics.h"
#include "progress/Settings.h"

namespace {
constexpr float kFeedbackPulse = 0.03f;  // seconds: the vibration switch says it is on
}

void SettingSwitch::Bind(platform::FieldBinder& b) {
    b.Field("setting", setting);
    b.Field("track", track);
    b.Field("knob", knob);
    b.Field("onColor", onColor);
    b.Field("offColor", offColor);
    b.Field("knobTravel", knobTravel);
    b.Op("Toggle", [this] { Toggle(); });
}

void SettingSwitch::Validate(const platform::ContentCheck& check) const {
    // The name is checked here because Setting() takes any name it does not know for sounds.
    check.Require(setting == "sounds" || setting == "music" || setting == "vibration", "setting",
                  "expects sounds, music or vibration, got '" + setting + "'");
    check.NonNegative("knobTravel", knobTravel);
}

// Returns a reference into the current settings, so Toggle's write changes them in place.
bool& SettingSwitch::Setting() const {
    Settings& settings = Settings::Current();
    return setting == "music"       ? settings.music
           : setting == "vibration" ? settings.vibration
                                    : settings.sounds;
}

bool SettingSwitch::On() const { return Setting(); }

void SettingSwitch::Toggle() {
    bool& value = Setting();
    value = !value;
    Settings::Apply();
    Settings::Save();
    // Comes after Apply, so that the new vibration setting has been applied when the pulse is
    // asked for.
    if (setting == "vibration") platform::Haptics::Pulse(kFeedbackPulse);
    Show();
}

void SettingSwitch::Show() {
    const bool on = On();
    if (auto* image = track.Get()) image->color = on ? onColor : offColor;
    // Moves the knob sideways only: with a travel of 50 it stands at x = 50 when on and -50 when
    // off, its y kept.
    if (auto* rect = knob.Get())
        rect->SetAnchoredPosition({on ? knobTravel : -knobTravel, rect->AnchoredPosition().y});
}
