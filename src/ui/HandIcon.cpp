/*
 * Animates the hand's scale with routines. HoldDown and Pulse go through ShowAt, which resets the
 * hand and ends earlier routines, before starting their own; PullUp stops the press, scales back
 * and hides the hand after a pause. ILerpScale is the step they share, and heldDownScale, zoomTime
 * and delayTime set the size and pace.
 */
#include "ui/HandIcon.h"

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

void HandIcon::Bind(platform::FieldBinder& b) {
    b.Field("heldDownScale", heldDownScale);
    b.Field("zoomTime", zoomTime);
    b.Field("delayTime", delayTime);
    b.Field("handRect", handRect);
}

void HandIcon::Validate(const platform::ContentCheck& check) const {
    check.InRange("heldDownScale", heldDownScale, 0.01f, 10);
    check.InRange("zoomTime", zoomTime, 0, 60);
    check.InRange("delayTime", delayTime, 0, 60);
}

void HandIcon::SetHandScale(float s) {
    if (platform::RectTransform* hand = handRect.Get()) {
        platform::Vec3 scale = hand->GetTransform().LocalScale();
        hand->GetTransform().SetLocalScale({s, s, scale.z});
    }
}

void HandIcon::HoldDown(platform::Vec2 position) {
    if (!ShowAt(position)) return;
    StartRoutine(IHoldDown());
}

void HandIcon::Pulse(platform::Vec2 position) {
    if (!ShowAt(position)) return;
    StartRoutine(IPulse());
}

// Stops the earlier routines before the caller starts a new one; otherwise a release still waiting
// in IPullUp would hide the hand that has just been shown.
bool HandIcon::ShowAt(platform::Vec2 position) {
    platform::RectTransform* hand = handRect.Get();
    if (!hand) return false;
    hand->GetTransform().SetPosition({position.x, position.y, 0});
    hand->GetTransform().SetLocalScale({1, 1, 1});
    hand->Owner().SetActive(true);
    StopAllRoutines();
    return true;
}

void HandIcon::PullUp() {
    // This also cancels a press still waiting out its delay, so a tap shorter than delayTime never
    // shrinks the hand.
    StopAllRoutines();
    // Every release lifts the hand, also when none was pressed: a hidden hand stays hidden.
    platform::RectTransform* hand = handRect.Get();
    if (!hand || !hand->Owner().ActiveInHierarchy()) return;
    StartRoutine(IPullUp());
}

void HandIcon::HideImmediately() {
    StopAllRoutines();
    if (platform::RectTransform* hand = handRect.Get()) hand->Owner().SetActive(false);
}

platform::Routine HandIcon::ILerpScale(float scale0, float scale1, float T) {
    // A T of 0 skips the loop, so t / T never divides by zero.
    for (float t = 0; t < T; t += GetWorld().GetTime().deltaTime) {
        SetHandScale(platform::Mathf::Lerp(scale0, scale1, t / T));
        co_await platform::NextFrame();
    }
}

platform::Routine HandIcon::IHoldDown() {
    co_await platform::WaitSeconds(delayTime);
    // Not awaited: the zoom goes on as a routine of its own after this one ends, and
    // StopAllRoutines still reaches it.
    StartRoutine(ILerpScale(1, heldDownScale, zoomTime));
}

platform::Routine HandIcon::IPullUp() {
    // Starting from the current scale avoids a jump when the release comes mid-press, for example
    // at 0.925, halfway to the default 0.85.
    float from = handRect->GetTransform().LocalScale().x;
    co_await StartRoutine(ILerpScale(from, 1, zoomTime));
    co_await platform::WaitSeconds(delayTime);
    if (platform::RectTransform* hand = handRect.Get()) hand->Owner().SetActive(false);
}

// A press and a release, then a pause, for as long as the hint shows.
platform::Routine HandIcon::IPulse() {
    // Runs until StopAllRoutines ends it. With the default times a beat takes about 0.3 + 0.3 +
    // 0.4 = 1 second.
    for (;;) {
        co_await StartRoutine(ILerpScale(1, heldDownScale, 2 * zoomTime));
        co_await StartRoutine(ILerpScale(heldDownScale, 1, 2 * zoomTime));
        co_await platform::NextFrame();  // a frame at least, whatever the times
        co_await platform::WaitSeconds(2 * delayTime);
    }
}
