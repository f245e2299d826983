/*
 * Slides, resizes and pops a counter panel. ShowAmount stores the number, UpdatePosX derives the
 * resting positions from it, and FitSize applies them at once while IShow slides the panel there;
 * IHide slides it to posXHidden. The slides write the position and share one handle and the state,
 * whereas the pop writes the scale under its own handle, so both can run together.
 */
#include "ui/ResourceUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/ContentCheck.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"

namespace {
constexpr float kPi = 3.1415927f;

// Characters of the number as the label shows it. The minus sign counts like a digit, so a
// negative number gets the room it takes.
int Characters(std::int32_t amount) { return static_cast<int>(std::to_string(amount).size()); }

// One flag serves all counters of the run context, which finds it by this type; being local to the
// file, the type leaves Locked and SetLocked as the way in.
struct LockedFlag {
    bool value = false;
};
}  // namespace

bool ResourceUI::Locked() { return platform::RunContext::Get<LockedFlag>().value; }
void ResourceUI::SetLocked(bool value) { platform::RunContext::Get<LockedFlag>().value = value; }

void ResourceUI::Bind(platform::FieldBinder& b) {
    b.Field("rt", rt);
    b.Field("iconRect", iconRect);
    b.Field("textRect", textRect);
    b.Field("amountText", amountText);
    b.Field("tweenTime", tweenTime);
    b.Field("UISizeIncrease", UISizeIncrease);
    b.Field("posXZeroDigit", posXZeroDigit);
    b.Field("posY", posY);
    b.Field("posXHidden", posXHidden);
    b.Field("spacePerDigit", spacePerDigit);
    b.Field("hideSpeed", hideSpeed);
    b.Field("textPosXZeroDigit", textPosXZeroDigit);
    b.Field("textPosY", textPosY);
    b.Op("Show", [this] { Show(); });
    b.Op("Hide", [this] { Hide(0); });
    b.Op("Tween", [this] { Tween(); });
    b.Op("FitSize", [this] { FitSize(); });
}

void ResourceUI::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(rt), "rt", "the counter needs its panel");
    check.Require(textRect && amountText, "amountText", "the counter needs its label");
    // A slide or a pop that never advances would never end.
    check.Positive("hideSpeed", hideSpeed);
    check.Positive("tweenTime", tweenTime);
    // Numbers of up to three characters are shown furthest right.
    check.Require(posXHidden > posXZeroDigit - spacePerDigit * 3, "posXHidden",
                  "the hidden panel must lie right of every shown position");
}

float ResourceUI::Dt() const { return GetWorld().GetTime().deltaTime; }

void ResourceUI::PlacePanel(float x) {
    if (platform::RectTransform* panel = rt.Get()) panel->SetAnchoredPosition({x, posY});
}

// Changes the number and label but not the layout: the panel keeps its place until FitSize or
// IShow computes the room again.
void ResourceUI::ShowAmount(std::int32_t amount) {
    amountShown = amount;
    if (platform::Text* label = amountText.Get()) label->SetText(std::to_string(amount));
}

// With spacePerDigit 20 and both zero-digit positions 0, "-1200" has five characters and room 100:
// the panel rests at -100 and the label at 50. "7" gets room 60.
void ResourceUI::UpdatePosX() {
    // Numbers of up to three characters all get the room of three.
    const float room = spacePerDigit * static_cast<float>(std::max(Characters(amountShown), 3));
    posX = posXZeroDigit - room;
    textPosX = textPosXZeroDigit + room * 0.5f;
}

void ResourceUI::FitSize() {
    UpdatePosX();
    PlacePanel(posX);
    if (platform::RectTransform* label = textRect.Get())
        label->SetAnchoredPosition({textPosX, textPosY});
}

// Overwrites the handle, so a slide still running can no longer be stopped through it; SlideIn
// therefore stops the old one first.
void ResourceUI::Show() { hidingShowingRoutine = StartRoutine(IShow()); }

void ResourceUI::SlideIn() {
    if (state != State::Hidden && state != State::Hiding) return;
    StopRoutine(hidingShowingRoutine);
    Show();
}

void ResourceUI::Hide(float delay) {
    if (Locked()) return;
    hidingShowingRoutine = StartRoutine(IHide(delay));
}

void ResourceUI::Tween() {
    // The pop computes its scale from its own elapsed time, not from the present scale, so cutting
    // one short cannot make the next one grow larger.
    StopRoutine(tweenRoutine);
    tweenRoutine = StartRoutine(ITween());
}

platform::Routine ResourceUI::IShow() {
    state = State::Showing;
    float x = rt ? rt->AnchoredPosition().x : posX;
    UpdatePosX();
    // posX is the member, read afresh on each pass, so an UpdatePosX during the slide moves its
    // target. At the default speed a frame of 0.016 seconds moves the panel 16 units.
    while (x > posX) {
        x -= hideSpeed * Dt();
        PlacePanel(x);
        co_await platform::NextFrame();
    }
    // Removes the overshoot of the last step. It also places a panel that already stood left of
    // posX, as after a long number became short; that one jumps without sliding.
    PlacePanel(posX);
    state = State::Shown;
}

platform::Routine ResourceUI::IHide(float delay) {
    // The state changes after the wait, so until then the counter still counts as shown and
    // SlideIn leaves the coming slide alone.
    co_await platform::WaitSeconds(delay);
    state = State::Hiding;
    float x = rt ? rt->AnchoredPosition().x : posXHidden;
    // There is no final placing here: the panel may stop up to one step beyond posXHidden, and the
    // next IShow starts from there.
    while (x < posXHidden) {
        x += hideSpeed * Dt();
        PlacePanel(x);
        co_await platform::NextFrame();
    }
    state = State::Hidden;
}

platform::Routine ResourceUI::ITween() {
    for (float elapsed = 0; elapsed < tweenTime;) {
        co_await platform::NextFrame();
        elapsed += Dt();
        // Half a sine wave: the scale leaves 1, peaks at 1 + UISizeIncrease midway (1.2 after 0.1
        // seconds by default) and returns.
        const float s = 1 + UISizeIncrease * std::sin(elapsed / tweenTime * kPi);
        if (platform::RectTransform* panel = rt.Get())
            panel->GetTransform().SetLocalScale({s, s, s});
    }
    // The last step usually runs past tweenTime, where the sine dips below zero, so the scale is
    // set back to exactly 1.
    if (platform::RectTransform* panel = rt.Get()) panel->GetTransform().SetLocalScale({1, 1, 1});
}
