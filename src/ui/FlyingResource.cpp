/*
 * Flies the icon by writing its world position once a frame from a routine. SetupPosition reads
 * both end positions, then starts IMove or IDisperseMove according to disperseAtStart. Both step
 * through eased positions and finish in Arrive, which runs the callback and then deactivates the
 * icon.
 */
#include "ui/FlyingResource.h"

#include "platform/content/ContentCheck.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

using platform::Vec3;

namespace {
// Ease-out cubic, clamped to [0, 1].
float Easing(float x) {
    // Rises fast and settles slowly: x = 0.5 gives 1 - 0.125 = 0.875. Past the end, x = 2 gives 2
    // before the clamp, so callers may let x run over 1.
    const float u = 1 - x;
    return platform::Mathf::Clamp01(1 - u * u * u);
}
// Seconds of the burst's motion, of the whole burst phase, and of the flight to the target.
constexpr float kBurstTime = 0.5f;
constexpr float kBurstPhase = 1;
constexpr float kFlightTime = 1;
}  // namespace

void FlyingResource::Bind(platform::FieldBinder& b) {
    b.Field("radius", radius);
    b.Field("rect", rect);
    b.Field("disperseAtStart", disperseAtStart);
    b.Field("finalScale", finalScale);
}

void FlyingResource::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(rect), "rect", "the icon needs its rectangle");
    check.NonNegative("radius", radius);
}

float FlyingResource::Dt() const { return GetWorld().GetTime().deltaTime; }

void FlyingResource::SetupPosition(const platform::RectTransform& rect0,
                                   const platform::RectTransform& rect1,
                                   std::function<void()> onArival) {
    // A reused icon still carries the scale its last flight ended with. When finalScale is 1,
    // Place leaves the scale alone, so there is nothing to undo.
    if (finalScale != 1)
        rect->GetTransform().SetLocalScale({1, 1, rect->GetTransform().LocalScale().z});
    const Vec3 p0 = rect0.GetTransform().Position();
    const Vec3 p1 = rect1.GetTransform().Position();
    if (disperseAtStart)
        StartRoutine(IDisperseMove(p0, p1, std::move(onArival)));
    else
        StartRoutine(IMove(p0, p1, std::move(onArival)));
}

Vec3 FlyingResource::Scatter(Vec3 around) const {
    // Turning the up vector about the forward axis keeps the offset's z at 0. The distance is
    // drawn evenly, so points lie denser near the centre; radius 0 returns the centre itself.
    const Vec3 direction =
        platform::Quat::AngleAxis(platform::Random::Range(0.0f, 360.0f), Vec3::Forward()) *
        Vec3::Up();
    return around + direction * platform::Random::Range(0.0f, radius);
}

void FlyingResource::Place(Vec3 p0, Vec3 p1, float eased) {
    platform::Transform& t = rect->GetTransform();
    t.SetPosition(Vec3::Lerp(p0, p1, eased));
    // With finalScale 0.5 and eased 0.875 the scale is 1 - 0.5 * 0.875 = 0.5625.
    if (finalScale != 1) {
        const float s = platform::Mathf::Lerp(1, finalScale, eased);
        t.SetLocalScale({s, s, t.LocalScale().z});
    }
}

void FlyingResource::Arrive(const std::function<void()>& onArival) {
    // The callback runs while the icon is still active. The test is needed because calling an
    // empty std::function throws.
    if (onArival) onArival();
    Inactive();
}

platform::Routine FlyingResource::IMove(Vec3 p0, Vec3 p1, std::function<void()> onArival) {
    // The straight flight scatters its landing point, whereas the burst flight scatters its start
    // and lands exactly on p1.
    const Vec3 pOffset = Scatter(p1);
    for (float t = 0; t < kFlightTime; t += Dt()) {
        Place(p0, pOffset, Easing(t / kFlightTime));
        co_await platform::NextFrame();
    }
    Arrive(onArival);
}

platform::Routine FlyingResource::IDisperseMove(Vec3 p0, Vec3 p1, std::function<void()> onArival) {
    const Vec3 p0Offset = Scatter(p0);
    // The burst keeps the scale: only its position moves.
    for (float t = 0; t < kBurstPhase; t += Dt()) {
        // The easing reaches 1 after kBurstTime while the loop runs for kBurstPhase, so the icon
        // rests at p0Offset for the second half second before it flies on.
        rect->GetTransform().SetPosition(Vec3::Lerp(p0, p0Offset, Easing(t / kBurstTime)));
        co_await platform::NextFrame();
    }
    for (float t = 0; t < kFlightTime; t += Dt()) {
        Place(p0Offset, p1, Easing(t / kFlightTime));
        co_await platform::NextFrame();
    }
    Arrive(onArival);
}
