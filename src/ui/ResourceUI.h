// A counter panel with an icon and a number (the player's cash, say): it slides in from the
// right edge, gives longer numbers more room, pops on request and slides out again.
#pragma once
#include <cstdint>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class ResourceUI : public platform::Behaviour {
public:
    enum class State : std::int32_t { Hidden = 0, Shown = 1, Hiding = 2, Showing = 3 };

    // Seconds a counter stays after counting before it slides out.
    static constexpr float showingTime = 3;
    // While true, no counter slides out (a Hide meanwhile is dropped, not deferred).
    static bool Locked();
    static void SetLocked(bool value);

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    platform::RectTransform* IconRect() const { return iconRect.Get(); }
    State GetState() const { return state; }
    std::int32_t AmountShown() const { return amountShown; }

    // The label shows amount in plain decimal digits.
    void ShowAmount(std::int32_t amount);
    // Places the panel and the label where the shown number wants them, at once.
    void FitSize();
    // Slides in; a running slide out is not stopped (callers that need that stop it first).
    void Show();
    // Slides in from where it is, stopping a slide out; a counter shown or showing keeps its
    // slide.
    void SlideIn();
    // Slides out after delay scaled seconds; nothing while Locked.
    void Hide(float delay);
    // Pops the panel once; a new pop replaces a running one.
    void Tween();

protected:
    // The room for the shown number: computes posX and textPosX.
    void UpdatePosX();

    platform::Routine IShow();
    platform::Routine IHide(float delay);
    platform::Routine ITween();

    platform::Ref<platform::RectTransform> rt;
    platform::Ref<platform::RectTransform> iconRect;
    platform::Ref<platform::RectTransform> textRect;
    platform::Ref<platform::Text> amountText;
    float tweenTime = 0.2f;
    float UISizeIncrease = 0.2f;
    float posXZeroDigit = 0;
    float posY = 0;
    float posXHidden = 0;
    float spacePerDigit = 0;
    float hideSpeed = 1000;
    float textPosXZeroDigit = 0;
    float textPosY = 0;
    std::int32_t amountShown = 0;
    float posX = 0;
    float textPosX = 0;
    State state = State::Hidden;
    platform::RoutineHandle hidingShowingRoutine;
    platform::RoutineHandle tweenRoutine;

private:
    float Dt() const;
    void PlacePanel(float x);
};
