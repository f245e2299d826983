#include "ui/Tween.h"

#include <limits>

#include "platform/content/ContentCheck.h"

namespace {
constexpr float kPi = 3.1415927f;
}

void Tween::Bind(platform::FieldBinder& b) {
    b.Field("scale1", scale1);
    b.Field("scale2", scale2);
    b.Field("T", T);
    b.Field("hasEntry", hasEntry);
    b.Field("hasExit", hasExit);
    b.Field("cycles", cycles);
    b.Op("Exit", [this] { Exit(); });
    b.Op("ExitImmediately", [this] { ExitImmediately(); });
}

void Tween::Validate(const platform::ContentCheck& check) const {
    // Equal scales would make the exit endless, and the pulse needs a period.
    check.Require(scale1 < scale2, "scale2", "the upper scale must exceed the lower one");
    check.Positive("T", T);
}

void Tween::OnEnable() { StartRoutine(ITweenDynamically()); }

void Tween::OnDisable() { SetScale(hasEntry ? 0 : Mean()); }

void Tween::Exit() {
    // Routines run only on an element that is shown.
    if (!IsActiveAndEnabled()) return;
    StopAllRoutines();
    StartRoutine(IExit());
}

void Tween::ExitImmediately() { Owner().SetActive(false); }

platform::Routine Tween::ITweenDynamically() {
    co_await platform::NextFrame();
    if (!hasExit) {
        // With an entry the pulse starts from the current scale, rising first.
        AnimatedUI::Tween(scale1, scale2, T, !hasEntry, std::numeric_limits<float>::max());
        co_return;
    }
    // Half a period more ends at the mean on the way down, where the exit carries on.
    co_await StartRoutine(ITween(scale1, scale2, T, false, T * (cycles + 0.5f)));
    StartRoutine(IExit());
}

platform::Routine Tween::IExit() {
    // The time to fall from the mean to 0 at the rate at which the entry rises.
    const float duration = (scale1 + scale2) * T / (scale2 - scale1) / kPi * 0.5f / 3;
    co_await StartRoutine(ILerpScale(Scale(), 0, duration));
    Owner().SetActive(false);
}
