/*
 * Show fills the label, turns the pill on and sets left_, which Update runs down in unscaled time
 * until it turns the pill off.
 */
#include "ui/ScreenNote.h"

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"

void ScreenNote::Bind(platform::FieldBinder& b) {
    b.Field("pill", pill);
    b.Field("label", label);
    b.Field("seconds", seconds);
}

void ScreenNote::Validate(const platform::ContentCheck& check) const {
    check.Positive("seconds", seconds);
}

void ScreenNote::Show(const std::string& text) {
    ScreenNote* note = Instance();
    if (!note) return;
    if (auto* l = note->label.Get()) l->SetText(text);
    if (auto* p = note->pill.Get()) p->SetActive(true);
    // Set anew rather than added to, so a second note gets the full time from its own start.
    note->left_ = note->seconds;
}

bool ScreenNote::Showing() const {
    const auto* p = pill.Get();
    return p && p->ActiveSelf();
}

void ScreenNote::Update() {
    // Once the time has run out, later frames stop here and the pill is switched off just once per
    // note.
    if (left_ <= 0) return;
    left_ -= GetWorld().GetTime().unscaledDeltaTime;
    if (left_ > 0) return;
    if (auto* p = pill.Get()) p->SetActive(false);
}
