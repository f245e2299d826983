/*
 * Builds, inverts and applies 4x4 matrices stored column after column and meant for column
 * vectors, so in a * b the matrix b acts first. The affine builders lay out their columns
 * directly, while the two projections fill single entries. Both projections look along negative z
 * and map the near plane to depth -1 and the far plane to 1.
 */
#include "platform/math/Mat4.h"

#include <cmath>
#include <cstring>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

// The columns are where the three axes and the origin land; the bottom row becomes 0 0 0 1, which
// keeps w at 1 for points.
Mat4 FromColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2, const Vec3& c3) {
    return {{c0.x, c0.y, c0.z, 0, c1.x, c1.y, c1.z, 0, c2.x, c2.y, c2.z, 0, c3.x, c3.y, c3.z, 1}};
}

}  // namespace

Mat4 Mat4::Translation(const Vec3& t) {
    return FromColumns(Vec3::Right(), Vec3::Up(), Vec3::Forward(), t);
}

Mat4 Mat4::Scale(const Vec3& s) {
    return FromColumns({s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, Vec3::Zero());
}

Mat4 Mat4::Rotation(const Quat& q) { return TRS(Vec3::Zero(), q, Vec3::One()); }

// Scales first, then rotates, then moves, without multiplying matrices: each column is a rotated
// axis times its scale. With no rotation, scale 2 and position 5 on x, a point at x = 3 lands at 2
// * 3 + 5 = 11.
Mat4 Mat4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Quat q = rotation.Normalized();
    return FromColumns(q * Vec3::Right() * scale.x, q * Vec3::Up() * scale.y,
                       q * Vec3::Forward() * scale.z, position);
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the angle: 90 degrees gives 1, so a point as high as it is far away
    // lies on the top edge.
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad / 2);
    Mat4 p;
    p.At(0, 0) = f / aspect;
    p.At(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3: z = -1 gives -1 over w 1, depth -1,
    // and z = -3 gives 3 over w 3, depth 1.
    p.At(2, 2) = (zFar + zNear) / (zNear - zFar);
    p.At(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, the distance in front of the eye, which the later divide uses to shrink
    // far things.
    p.At(3, 2) = -1;
    return p;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 o = Identity();
    // Scale and offset together map each range to -1..1: left 0 and right 800 give 0.0025 and -1,
    // so x = 800 lands at 1.
    o.At(0, 0) = 2 / (right - left);
    o.At(1, 1) = 2 / (top - bottom);
    o.At(2, 2) = -2 / (zFar - zNear);
    o.At(0, 3) = -(right + left) / (right - left);
    o.At(1, 3) = -(top + bottom) / (top - bottom);
    o.At(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return o;
}

Mat4 Mat4::Inverse() const {
    // Laplace expansion over 2x2 minors of the top two and bottom two rows, in double.
    auto a = [this](int r, int c) { return double(At(r, c)); };
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. In the determinant each
    // s meets the c of the two columns it leaves out, hence s0 with c5.
    double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exactly zero determinant ends here, with a default Mat4; a nearly singular matrix
    // still goes through and gives very large entries.
    if (det == 0) return {};
    double k = 1 / det;
    Mat4 inv;
    auto set = [&inv, k](int r, int c, double v) { inv.At(r, c) = static_cast<float>(v * k); };
    set(0, 0, a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3);
    set(0, 1, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3);
    set(0, 2, a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3);
    set(0, 3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3);
    set(1, 0, -a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1);
    set(1, 1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1);
    set(1, 2, -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1);
    set(1, 3, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1);
    set(2, 0, a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0);
    set(2, 1, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0);
    set(2, 2, a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0);
    set(2, 3, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0);
    set(3, 0, -a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0);
    set(3, 1, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0);
    set(3, 2, -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0);
    set(3, 3, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0);
    return inv;
}

Mat4 Mat4::Transpose() const {
    Mat4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t.At(c, r) = At(r, c);
    return t;
}

// Divides by w, as a projection needs; MultiplyPoint3x4 ignores the bottom row and agrees with
// this only where that row is 0 0 0 1.
Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 h = *this * Vec4{p.x, p.y, p.z, 1};
    return Vec3{h.x, h.y, h.z} / h.w;
}

Vec3 Mat4::MultiplyPoint3x4(const Vec3& p) const {
    Vec4 t = Column(3);
    return MultiplyVector(p) + Vec3{t.x, t.y, t.z};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move.
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    // Four rows at once: each column of the product is a's columns weighed by b's column, added
    // in the same order as a * b.Column(c), so the bits are the same.
    using Lanes = float __attribute__((vector_size(16)));
    Lanes col[4];
    // Copying with memcpy asks no 16-byte alignment of the matrix's own floats.
    std::memcpy(col, a.m, sizeof col);
    Mat4 p;
    for (int c = 0; c < 4; ++c) {
        const float* w = b.m + c * 4;
        const Lanes sum = col[0] * w[0] + col[1] * w[1] + col[2] * w[2] + col[3] * w[3];
        std::memcpy(p.m + c * 4, &sum, sizeof sum);
    }
    return p;
}

Vec4 operator*(const Mat4& a, const Vec4& v) {
    return a.Column(0) * v.x + a.Column(1) * v.y + a.Column(2) * v.z + a.Column(3) * v.w;
}

}  // namespace platform
