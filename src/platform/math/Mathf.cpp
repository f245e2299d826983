#include "platform/math/Mathf.h"

#include <cassert>

namespace platform::Mathf {

float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    assert(length > 0);
    float r = std::fmod(t, length);
    // signbit also moves -0 up, so that it comes out as 0 below rather than printing as "-0".
    if (std::signbit(r)) r += length;
    // A tiny negative r rounds up to length itself once length is added.
    return r >= length ? 0.0f : r;
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float NearestAngle(float reference, float angle) {
    // In doubles: the difference of two floats is exact there and cannot overflow.
    double d = double(angle) - double(reference);
    if (d > 180) d -= 360 * std::ceil((d - 180) / 360);
    if (d < -180) d += 360 * std::ceil((-180 - d) / 360);
    return static_cast<float>(double(reference) + d);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    constexpr float kTolerance = 1e-6f;
    return std::abs(a - b) <= kTolerance * std::max({1.0f, std::abs(a), std::abs(b)});
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3.0f - 2.0f * t));
}

}  // namespace platform::Mathf
