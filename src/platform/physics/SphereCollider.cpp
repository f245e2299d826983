#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {

void SphereCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    float r = radius * std::max({scale.x, scale.y, scale.z});
    if (!(r > 0) || !std::isfinite(r)) {
        LogBadField("SphereCollider", "radius", "must be positive");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

}  // namespace platform
