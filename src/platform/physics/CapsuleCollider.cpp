#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {

void CapsuleCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("radius", radius);
    b.Field("height", height);
    b.Field("direction", direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    if (direction < 0 || direction > 2) {
        LogBadField("CapsuleCollider", "direction", "must be 0 (X), 1 (Y) or 2 (Z)");
        return nullptr;
    }
    float along = scale[direction];
    float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    float r = radius * across;
    float h = height * along;
    if (!(r > 0) || !std::isfinite(r)) {
        LogBadField("CapsuleCollider", "radius", "must be positive");
        return nullptr;
    }
    if (!(h >= 0) || !std::isfinite(h)) {
        LogBadField("CapsuleCollider", "height", "must not be negative");
        return nullptr;
    }
    float cylinder = std::max(0.0f, h - 2 * r);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace platform
