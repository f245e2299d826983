#include "platform/render/Frustum.h"

#include <cmath>

namespace platform {

Frustum::Frustum(const Mat4& m) {
    // A point is in view where -w <= x, y, z <= w in clip space: each side is the last row of
    // the matrix plus or minus another.
    auto row = [&m](int r) { return Vec4{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    const Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            Vec4 r = row(axis);
            float sign = side ? -1.0f : 1.0f;
            Vec4 p{w.x + sign * r.x, w.y + sign * r.y, w.z + sign * r.z, w.w + sign * r.w};
            float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (length > 0) p = Vec4{p.x / length, p.y / length, p.z / length, p.w / length};
            planes_[axis * 2 + side] = p;
        }
}

bool Frustum::Sees(const Vec3& c, float radius) const {
    for (const Vec4& p : planes_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

}  // namespace platform
