// Two-component float vector: interface positions in screen pixels, joystick offsets.
#pragma once
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

// A small value type, passed by copy. The compound operators do the arithmetic and the binary ones
// reuse them.
struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // The divisor is a copy, so v /= v.x divides both components by the old x. Zero is not checked
    // for.
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // a is already a copy, so changing it in place leaves the caller's vector alone.
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return a += b; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return a -= b; }
    friend constexpr Vec2 operator*(Vec2 v, float s) { return v *= s; }
    friend constexpr Vec2 operator*(float s, Vec2 v) { return v *= s; }
    friend constexpr Vec2 operator/(Vec2 v, float s) { return v /= s; }
    friend constexpr bool operator==(Vec2, Vec2) = default;

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    // The zero vector stays zero.
    Vec2 Normalized() const {
        float len = Length();
        // Squares of very small components can underflow to a length of 0, and such a vector also
        // comes back as zero.
        return len > 0 ? *this / len : Zero();
    }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (b - a).Length(); }
    // t outside [0, 1] extrapolates: from 0 to 10, t = 1.5 gives 15.
    static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
        return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t)};
    }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
        // Comparing squares avoids a root for vectors already short enough, which return
        // unchanged. With maxLength 2, (3, 4) has 25 > 4 and becomes (1.2, 1.6). maxLength is
        // expected to be zero or more, since squaring drops its sign.
        return v.SqrLength() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
};

}  // namespace platform
