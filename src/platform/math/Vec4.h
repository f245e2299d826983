// Four-component float vector: matrix columns and homogeneous points.
#pragma once

namespace platform {

// Holds four floats with per-component arithmetic and a four-way dot product. The binary operators
// copy a vector and apply the compound form to it. w is treated like the other components, so
// nothing here divides by it or keeps it at 1: adding two points with w = 1 gives w = 2.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4& operator+=(const Vec4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    // Goes through unary minus and +=, so both must cover every component for subtraction to be
    // right.
    constexpr Vec4& operator-=(const Vec4& o) { return *this += -o; }
    constexpr Vec4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    constexpr Vec4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }
    friend constexpr Vec4 operator+(Vec4 a, const Vec4& b) { return a += b; }
    friend constexpr Vec4 operator-(Vec4 a, const Vec4& b) { return a -= b; }
    friend constexpr Vec4 operator*(Vec4 v, float s) { return v *= s; }
    friend constexpr Vec4 operator*(float s, Vec4 v) { return v *= s; }
    friend constexpr Vec4 operator/(Vec4 v, float s) { return v /= s; }
    friend constexpr bool operator==(const Vec4&, const Vec4&) = default;

    static constexpr float Dot(const Vec4& a, const Vec4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
};

}  // namespace platform
