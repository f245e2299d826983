// 4x4 float matrix, column-major as OpenGL uploads it: m[column * 4 + row]. Points are columns,
// so a * b applies b first.
#pragma once
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace platform {

struct Mat4 {
    float m[16] = {};

    static constexpr Mat4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }
    static Mat4 Translation(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    static Mat4 Rotation(const Quat& q);
    // Scale first, then rotation, then translation.
    static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
    // OpenGL clip space (z from -1 at near to +1 at far) for a right-handed eye looking down -Z.
    static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);

    constexpr float& At(int row, int col) { return m[col * 4 + row]; }
    constexpr float At(int row, int col) const { return m[col * 4 + row]; }
    constexpr Vec4 Column(int col) const {
        return {At(0, col), At(1, col), At(2, col), At(3, col)};
    }

    // General inverse; a singular matrix (a zero scale) gives the zero matrix.
    Mat4 Inverse() const;
    Mat4 Transpose() const;

    // Full projective transform, divided by the resulting w.
    Vec3 MultiplyPoint(const Vec3& p) const;
    // Affine transform: the bottom row is taken to be (0, 0, 0, 1).
    Vec3 MultiplyPoint3x4(const Vec3& p) const;
    // Direction: the upper 3x3 only, no translation.
    Vec3 MultiplyVector(const Vec3& v) const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
    friend Vec4 operator*(const Mat4& a, const Vec4& v);
    friend constexpr bool operator==(const Mat4&, const Mat4&) = default;
};

}  // namespace platform
