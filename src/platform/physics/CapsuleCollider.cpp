/*
 * Builds a Bullet capsule along the chosen axis from the radius, the whole height and the object's
 * scale. MakeShape makes its own checks and returns nullptr with a log line when one fails.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"

namespace platform {

void CapsuleCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("radius", radius);
    b.Field("height", height);
    b.Field("direction", direction);
}

void CapsuleCollider::Validate(const ContentCheck& check) const {
    Collider::Validate(check);
    check.Require(direction >= 0 && direction <= 2, "direction", "must be 0 (X), 1 (Y) or 2 (Z)");
    check.Positive("radius", radius);
    check.NonNegative("height", height);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    // This must come first, as direction indexes scale below.
    if (direction < 0 || direction > 2) {
        LogContentFault(*this, "direction", "must be 0 (X), 1 (Y) or 2 (Z)");
        return nullptr;
    }
    float along = scale[direction];
    // The remainders pick the other two axes: direction 1 gives 2 and 0. The cross-section is
    // round, so the larger scale wins.
    float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    float r = radius * across;
    float h = height * along;
    if (!(r > 0) || !std::isfinite(r)) {
        LogContentFault(*this, "radius", "must be positive");
        return nullptr;
    }
    if (!(h >= 0) || !std::isfinite(h)) {
        LogContentFault(*this, "height", "must not be negative");
        return nullptr;
    }
    // Bullet's height runs between the cap centres, so both caps come off: h = 6 and r = 1 leave
    // 4. Below 2 * r it is 0, a sphere.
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
