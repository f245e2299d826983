// A capsule along one of the object's axes: height is the whole length, caps included.
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // positive
    float height = 2;     // not negative; below 2 × radius the capsule is a sphere
    int direction = 1;    // 0: X, 1: Y, 2: Z

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};

}  // namespace platform
