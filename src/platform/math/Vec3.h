// Three-component float vector in the left-handed world: X right, Y up, Z forward.
#pragma once
#include <cassert>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

// Holds three floats and gives them value arithmetic and the geometry built on it. The binary
// operators take a vector by value and apply the compound form to that copy, so a change to += or
// *= reaches them too. Lengths, angles and projections all rest on SqrLength, Dot and Cross.
// Degenerate input such as a zero vector is mostly caught before a division, so the helpers return
// a defined result instead of NaN.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    // The index must be 0, 1 or 2. The assert holds this only where asserts are compiled in;
    // without them every index other than 0 and 1 yields z.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : i == 1 ? y : z;
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : i == 1 ? y : z;
    }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Division by zero is not caught here and leaves infinite or NaN components, so Normalized,
    // MoveTowards and Project test their divisor first.
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    friend constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
    friend constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
    friend constexpr Vec3 operator*(Vec3 v, float s) { return v *= s; }
    friend constexpr Vec3 operator*(float s, Vec3 v) { return v *= s; }
    friend constexpr Vec3 operator/(Vec3 v, float s) { return v /= s; }
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    // The zero vector stays zero.
    Vec3 Normalized() const {
        float len = Length();
        // (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). The comparison is also false for NaN,
        // so a vector with a NaN component gives Zero as well.
        return len > 0 ? *this / len : Zero();
    }

    static constexpr float Dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The usual formula; in this left-handed world Cross(Up, Forward) is Right.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (b - a).Length(); }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
        return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t),
                Mathf::LerpUnclamped(a.z, b.z, t)};
    }
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
        // Comparing squares avoids the square root for vectors that are short enough. (3, 0, 4)
        // with maxLength 2 compares 25 with 4 and becomes (1.2, 0, 1.6). Squaring hides a minus
        // sign, so maxLength must not be negative.
        return v.SqrLength() > maxLength * maxLength ? v.Normalized() * maxLength : v;
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is zero. atan2 keeps small
    // angles exact where acos of a dot product near 1 would not.
    static float Angle(const Vec3& a, const Vec3& b) {
        // The cross product's length carries the sine and the dot product the cosine, both times
        // the two lengths, which cancel: the inputs need not be normalized. Right and Up give
        // atan2(1, 0), which is 90 degrees.
        return std::atan2(Cross(a, b).Length(), Dot(a, b)) * Mathf::Rad2Deg;
    }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 toTarget = target - current;
        float distance = toTarget.Length();
        // Returning target itself lands on it exactly and never overshoots. The zero test matters
        // only for a negative maxDelta, where it prevents the division by zero below. From the
        // origin to (10, 0, 0) with maxDelta 4 the factor is 0.4 and the result (4, 0, 0).
        if (distance <= maxDelta || distance == 0) return target;
        return current + toTarget * (maxDelta / distance);
    }
    // Zero when onNormal is zero.
    static Vec3 Project(const Vec3& v, const Vec3& onNormal) {
        float sqr = onNormal.SqrLength();
        // Dividing by the squared length makes the length of onNormal irrelevant: (3, 4, 0) onto
        // (2, 0, 0) is 6 / 4 = 1.5 times (2, 0, 0), so (3, 0, 0).
        return sqr > 0 ? onNormal * (Dot(v, onNormal) / sqr) : Zero();
    }
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) {
        // A zero planeNormal projects to Zero, so v comes back unchanged.
        return v - Project(v, planeNormal);
    }
};

}  // namespace platform
