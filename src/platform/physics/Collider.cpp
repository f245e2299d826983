/*
 * Enters the collider into its world's physics on enable and takes it out on disable or
 * destruction.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    // The derived part is already gone here, so Remove must not lead to a call of MakeShape.
    if (physics_) physics_->Remove(*this);
}

void Collider::Bind(FieldBinder& b) {
    b.Field("isTrigger", isTrigger);
    b.Field("center", center);
}

void Collider::Validate(const ContentCheck& check) const { check.Finite("center", center); }

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

}  // namespace platform
