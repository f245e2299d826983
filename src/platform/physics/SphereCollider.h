// A sphere around the collider's centre.
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // positive; scaled by the largest axis of the object's scale

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};

}  // namespace platform
