// Scalar helpers shared by the vector and rotation types and by game code. Angles in degrees.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::Mathf {

inline constexpr float PI = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Unlike std::clamp this stays defined when min > max (swapped limits in content): min wins.
inline float Clamp(float value, float min, float max) {
    return std::max(min, std::min(value, max));
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline float LerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);

// t wrapped into [0, length), also for negative t; length must be positive.
float Repeat(float t, float length);

// Shortest signed turn from angle a to angle b, in (-180, 180].
float DeltaAngle(float a, float b);

// The angle equal to `angle` (mod 360) that lies within 180 of `reference`; an angle already
// within it (both ends included) is kept as it is. Finite for any finite input.
float NearestAngle(float reference, float angle);

// Steps current towards target by at most maxDelta without overshooting.
float MoveTowards(float current, float target, float maxDelta);

// Equal within float rounding: relative to the larger magnitude, absolute near zero.
bool Approximately(float a, float b);

// 1 for zero, so that a direction from Sign is never null.
inline float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

// Hermite ease between from and to; t is clamped to [0, 1].
float SmoothStep(float from, float to, float t);

}  // namespace platform::Mathf
