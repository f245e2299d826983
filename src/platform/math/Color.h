// Linear RGBA colour, each channel nominally in [0, 1]; the default is opaque white.
#pragma once
#include "platform/math/Mathf.h"

namespace platform {

// Alpha is an ordinary channel here: scaling, tinting and interpolation treat it just like r, g
// and b, and none of them clamps the resulting channels.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Fades alpha too: White() * 0.5f gives 0.5 in all four channels, not a grey that is still
    // opaque.
    friend constexpr Color operator*(const Color& c, float s) {
        return {c.r * s, c.g * s, c.b * s, c.a * s};
    }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    // Tinting: channel by channel.
    friend constexpr Color operator*(const Color& p, const Color& q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Only t is clamped. From Red to Blue at t = 0.25 the result is (0.75, 0, 0.25, 1).
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = Mathf::Clamp01(t);
        return {Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
                Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t)};
    }
};

}  // namespace platform
