/*
 * Turns edge lengths into a Bullet box shape. MakeShape checks again after scaling, because a
 * valid size can still collapse under a zero scale.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/physics/BulletConvert.h"

namespace platform {

void BoxCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("size", size);
}

void BoxCollider::Validate(const ContentCheck& check) const {
    Collider::Validate(check);
    check.Require(size.x > 0 && size.y > 0 && size.z > 0 && std::isfinite(size.x + size.y + size.z),
                  "size", "must be positive in every axis");
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
    // btBoxShape takes half extents: size (2, 1, 4) at scale (1, 2, 1) gives (1, 1, 2).
    Vec3 half = Vec3::Scale(size, scale) * 0.5f;
    float smallest = std::min({half.x, half.y, half.z});
    // std::min can pass over a NaN, which the finite test on the sum then catches.
    if (!(smallest > 0) || !std::isfinite(half.x + half.y + half.z)) {
        LogContentFault(*this, "size", "must be positive in every axis");
        return nullptr;
    }
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; small boxes need a smaller one to keep their size.
    shape->setMargin(std::min(0.04f, smallest * 0.2f));
    return shape;
}

}  // namespace platform
