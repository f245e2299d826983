// A box centred on the collider's centre.
#pragma once
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // full edge lengths, positive

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};

}  // namespace platform
