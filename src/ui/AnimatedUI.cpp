/*
 * Animates the scale and the anchored position of an element through routines that advance one
 * step per frame. Tween, Highlight and FlyTowards each stop the earlier run held in their own
 * handle before starting another, while Disperse keeps no handle. Tween and Highlight write the
 * same scale and work out their starting phase from it, so a pulse can continue from the current
 * size. The movements need the rectangle that Awake fetches and end at once without it.
 */
#include "ui/AnimatedUI.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/math/Mathf.h"

using platform::Vec2;

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
}  // namespace

void AnimatedUI::Awake() { rect = GetComponent<platform::RectTransform>(); }

float AnimatedUI::Scale() const { return GetTransform().LocalScale().x; }

void AnimatedUI::SetScale(float s) {
    platform::Vec3 scale = GetTransform().LocalScale();
    GetTransform().SetLocalScale({s, s, scale.z});
}

void AnimatedUI::Tween(float scale1, float scale2, float T, bool resetScale, float tMax) {
    StopRoutine(tweeningCor);
    tweeningCor = StartRoutine(ITween(scale1, scale2, T, resetScale, tMax));
}

void AnimatedUI::StopTween() { StopRoutine(tweeningCor); }

void AnimatedUI::Highlight(float scaleIncrease, float T) {
    StopRoutine(highlightCor);
    highlightCor = StartRoutine(IHighlight(scaleIncrease, T));
}

void AnimatedUI::Disperse(Vec2 v0, float direction, float speed, float distance) {
    // IDisperse takes its origin from the rectangle, so v0 has to be in place before the routine
    // starts. Placing it before activation also keeps the element from appearing at its old
    // position.
    if (platform::RectTransform* r = rect.Get()) r->SetAnchoredPosition(v0);
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    StartRoutine(IDisperse(direction, speed, distance));
}

void AnimatedUI::FlyTowards(Vec2 destination, float v0, float a, float stoppingDistance) {
    StopRoutine(flyingCor);
    flyingCor = StartRoutine(IFlyTowards(destination, v0, a, stoppingDistance));
}

platform::Routine AnimatedUI::ILerpScale(float scale0, float scale1, float T) {
    // When T is 0 or less the body does not run, so t / T cannot divide by zero.
    for (float t = 0; t < T; t += Dt()) {
        SetScale(platform::Mathf::Lerp(scale0, scale1, t / T));
        co_await platform::NextFrame();
    }
}

platform::Routine AnimatedUI::ITween(float scale1, float scale2, float T, bool resetScale,
                                     float tMax) {
    // The pulse swings around the middle: scales 1 and 1.2 give a mean of 1.1 and a deviation of
    // 0.1.
    const float mean = (scale1 + scale2) * 0.5f;
    const float deviation = scale2 - mean;
    const float w = kTwoPi / T;
    float s = resetScale ? mean : Scale();
    // A scale below the pulse's range first climbs in a straight line to the mean, at three times
    // the sine's steepest speed, and joins the pulse there.
    if (s < scale1)
        while (s < mean) {
            s += Dt() * w * (mean - scale1) * 3;
            SetScale(s);
            co_await platform::NextFrame();
        }
    float phase = (s - mean) / deviation;
    // The negated test also ends the routine when equal scales make the phase 0 / 0, which fails
    // both comparisons.
    if (!(phase >= -1 && phase <= 1)) co_return;  // above the pulse: no phase continues it
    // Each step advances by the time of the frame that shows it.
    for (float t = std::asin(phase) / w; t < tMax;) {
        SetScale(mean + deviation * std::sin(w * t));
        t += Dt();
        co_await platform::NextFrame();
    }
}

platform::Routine AnimatedUI::IHighlight(float scaleIncrease, float T) {
    const float w = kTwoPi / T;
    // The pulse is centred on scale 1: at 1.1 with an increase of 0.2 the phase is 0.5. A scale
    // farther from 1 than the increase ends the routine unchanged.
    float phase = (Scale() - 1) / scaleIncrease;
    if (!(phase >= -1 && phase <= 1)) co_return;
    for (float t = std::asin(phase) / w; t < kPi;) {
        SetScale(1 + scaleIncrease * std::sin(w * t));
        t += Dt();
        co_await platform::NextFrame();
    }
}

platform::Routine AnimatedUI::IDisperse(float direction, float speed, float distance) {
    platform::RectTransform* r = rect.Get();
    if (!r) co_return;
    const float duration = distance / speed;
    const Vec2 p0 = r->AnchoredPosition();
    const Vec2 heading{std::cos(direction), std::sin(direction)};
    for (float t = 0; t < duration; t += Dt()) {
        // Each position is computed from the origin and the elapsed time, so rounding does not
        // build up over the frames. The direction is in radians, 0 pointing along positive x.
        r->SetAnchoredPosition(p0 + heading * (speed * t));
        co_await platform::NextFrame();
    }
}

platform::Routine AnimatedUI::IFlyTowards(Vec2 destination, float v0, float a,
                                          float stoppingDistance) {
    platform::RectTransform* r = rect.Get();
    if (!r) co_return;
    // The position is read once and then tracked here, so a move made by other code during the
    // flight is overwritten on the next step.
    Vec2 p = r->AnchoredPosition();
    float v = v0;
    while ((destination - p).SqrLength() > stoppingDistance * stoppingDistance) {
        Vec2 toGo = destination - p;
        float step = v * Dt();
        // A step that would reach or pass the destination lands exactly on it: with 5 left and a
        // step of 8, p becomes the destination. This prevents overshooting and lets the loop end
        // even with a stopping distance of 0.
        p = toGo.Length() <= step ? destination : p + toGo.Normalized() * step;
        r->SetAnchoredPosition(p);
        v += a;
        co_await platform::NextFrame();
    }
}
