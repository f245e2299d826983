// What a camera sees: the six planes of a view-projection matrix, for leaving out what lies
// wholly outside them.
#pragma once
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace platform {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProj);

    // Whether any of the sphere may be in view.
    bool Sees(const Vec3& centre, float radius) const;

private:
    Vec4 planes_[6];  // inside where dot(xyz, p) + w >= 0; xyz of unit length
};

}  // namespace platform
