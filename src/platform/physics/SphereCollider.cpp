/*
 * Binds and checks the radius on top of the base collider's fields, and builds the Bullet sphere
 * from it.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"

namespace platform {

void SphereCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("radius", radius);
}

void SphereCollider::Validate(const ContentCheck& check) const {
    Collider::Validate(check);
    check.Positive("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    // A radius of 0.5 under scale (1, 2, 3) gives 1.5.
    float r = radius * std::max({scale.x, scale.y, scale.z});
    // The negated comparison also refuses NaN, which r <= 0 would let through.
    if (!(r > 0) || !std::isfinite(r)) {
        LogContentFault(*this, "radius", "must be positive");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

}  // namespace platform
