// Rotation quaternion. Euler angles follow the world's conventions: pitch about X (positive looks
// down), yaw about Y (positive turns right), roll about Z; written Z first, then X, then Y, and
// read back each in [0, 360).
#pragma once
#include "platform/math/Vec3.h"

namespace platform {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    // Euler(p, y, r) == AngleAxis(y, Up) * AngleAxis(p, Right) * AngleAxis(r, Forward).
    static Quat Euler(float pitch, float yaw, float roll);
    static Quat Euler(const Vec3& angles) { return Euler(angles.x, angles.y, angles.z); }
    // Inverts Euler. At pitch ±90 yaw and roll turn about the same axis: roll reads 0 and the
    // whole turn goes to yaw.
    Vec3 EulerAngles() const;

    // Right-hand rule about axis in the usual algebra: about Up, Forward turns towards Right.
    // A zero axis gives the identity.
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Forward along `forward`, up as near `up` as possible. A zero forward gives the identity; a
    // forward parallel to up turns from Forward the shortest way.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // The shortest rotation taking direction from onto direction to.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    Quat Inverse() const;
    // The zero quaternion gives the identity.
    Quat Normalized() const;

    static constexpr float Dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees of the rotation taking a to b, [0, 180].
    static float Angle(const Quat& a, const Quat& b);
    // Interpolations take the shorter way round (q and -q are the same rotation).
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Above this cosine of the half angle a slerp blends straight: its sine weights would lose
    // precision and the straight blend is as good.
    static constexpr double kStraightSlerpDot = 0.9995;
    // wa × a + wb × b in double, normalised: the last step of the interpolations.
    static Quat Blend(const Quat& a, const Quat& b, double wa, double wb);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);  // normalised
    // Turns from towards to by at most maxDegrees.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    // Same rotation within eps per component, q and -q being equal.
    static bool ApproxEqual(const Quat& a, const Quat& b, float eps = 1e-5f);

    // a * b applies b first, then a.
    friend Quat operator*(const Quat& a, const Quat& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v; q is expected to be of unit length.
    friend Vec3 operator*(const Quat& q, const Vec3& v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = 2.0f * Vec3::Cross(u, v);
        return v + q.w * t + Vec3::Cross(u, t);
    }
    friend constexpr bool operator==(const Quat&, const Quat&) = default;
};

}  // namespace platform
