#include "platform/math/Quat.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kDeg2Rad = std::numbers::pi / 180.0;
constexpr double kRad2Deg = 180.0 / std::numbers::pi;

// Below this cos(pitch) yaw and roll cannot be told apart: a pitch of ±90 reached through float
// arithmetic lands within about 1e-6 of it. Folding everything into yaw there moves the
// rotation by at most a few times this (in radians).
constexpr double kGimbalLockCosPitch = 1e-5;

float Degrees0To360(double radians) {
    return Mathf::Repeat(static_cast<float>(radians * kRad2Deg), 360.0f);
}

// b or -b, whichever is nearer to a, so that interpolation takes the short way round.
Quat SameHemisphere(const Quat& a, const Quat& b) {
    return Quat::Dot(a, b) < 0 ? Quat{-b.x, -b.y, -b.z, -b.w} : b;
}

// The rotation whose matrix has the columns right, up, forward (an orthonormal, right-handed
// basis in the algebra's sense).
Quat FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
    float trace = r.x + u.y + f.z;
    Quat q;
    if (trace > 0) {
        float s = 2.0f * std::sqrt(trace + 1.0f);
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
    } else if (r.x > u.y && r.x > f.z) {
        float s = 2.0f * std::sqrt(1.0f + r.x - u.y - f.z);
        q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = 2.0f * std::sqrt(1.0f + u.y - r.x - f.z);
        q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = 2.0f * std::sqrt(1.0f + f.z - r.x - u.y);
        q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
    }
    return q.Normalized();
}

}  // namespace

Quat Quat::Euler(float pitch, float yaw, float roll) {
    return AngleAxis(yaw, Vec3::Up()) * AngleAxis(pitch, Vec3::Right()) *
           AngleAxis(roll, Vec3::Forward());
}

Vec3 Quat::EulerAngles() const {
    // Double precision: near pitch ±90 yaw and roll come from differences of tiny numbers.
    double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0) return Vec3::Zero();
    double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Entries (row, column) of the rotation matrix Ry(yaw) * Rx(pitch) * Rz(roll):
    // m12 = -sin(pitch); m02, m22 = sin, cos(yaw) * cos(pitch); m10, m11 = sin, cos(roll) *
    // cos(pitch).
    double m02 = 2 * (qx * qz + qw * qy), m22 = 1 - 2 * (qx * qx + qy * qy);
    double m12 = 2 * (qy * qz - qw * qx);
    double cosPitch = std::hypot(m02, m22);
    double pitch = std::atan2(-m12, cosPitch), yaw, roll;
    if (cosPitch > kGimbalLockCosPitch) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(2 * (qx * qy + qw * qz), 1 - 2 * (qx * qx + qz * qz));
    } else {
        // With roll 0 the matrix is Ry(yaw) * Rx(pitch): m00 = cos(yaw), m20 = -sin(yaw).
        yaw = std::atan2(-2 * (qx * qz - qw * qy), 1 - 2 * (qy * qy + qz * qz));
        roll = 0;
    }
    return {Degrees0To360(pitch), Degrees0To360(yaw), Degrees0To360(roll)};
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n == Vec3::Zero()) return Identity();
    double half = degrees * kDeg2Rad / 2;
    auto s = static_cast<float>(std::sin(half));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    Vec3 right = Vec3::Cross(up, f);
    if (right.SqrLength() <= 1e-12f * up.SqrLength()) return FromToRotation(Vec3::Forward(), f);
    right = right.Normalized();
    return FromBasis(right, Vec3::Cross(f, right), f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis does; prefer turning about Up.
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quat Quat::Inverse() const {
    float n = Dot(*this, *this);
    assert(n > 0);
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    return n > 0 ? Quat{x / n, y / n, z / n, w / n} : Identity();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays exact for small angles, unlike acos of a dot product.
    Quat r = a.Inverse() * b;
    float s = Vec3{r.x, r.y, r.z}.Length();
    return 2.0f * std::atan2(s, std::abs(r.w)) * Mathf::Rad2Deg;
}

Quat Quat::Blend(const Quat& a, const Quat& b, double wa, double wb) {
    auto mix = [&](float p, float q) { return static_cast<float>(wa * p + wb * q); };
    return Quat{mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w)}.Normalized();
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat e = SameHemisphere(a, b);
    double d = std::min(1.0, double(Dot(a, e)));
    if (d > kStraightSlerpDot) return Blend(a, e, 1.0 - t, t);
    double theta = std::acos(d), s = std::sin(theta);
    return Blend(a, e, std::sin((1.0 - t) * theta) / s, std::sin(t * theta) / s);
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
    t = Mathf::Clamp01(t);
    return Blend(a, SameHemisphere(a, b), 1.0 - t, t);
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0 || angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

bool Quat::ApproxEqual(const Quat& a, const Quat& b, float eps) {
    Quat c = SameHemisphere(a, b);
    return std::abs(a.x - c.x) <= eps && std::abs(a.y - c.y) <= eps && std::abs(a.z - c.z) <= eps &&
           std::abs(a.w - c.w) <= eps;
}

}  // namespace platform
