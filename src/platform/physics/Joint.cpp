/*
 * Enters the joint into its world's physics on enable and takes it out on disable or destruction.
 * The constraint itself comes from the derived class through MakeConstraint.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Joint::Joint() = default;

Joint::~Joint() {
    if (physics_) physics_->Remove(*this);
}

void Joint::Bind(FieldBinder& b) {
    b.Field("connectedBody", connectedBody);
    b.Field("anchor", anchor);
    b.Field("axis", axis);
    b.Field("enableCollision", enableCollision);
}

void Joint::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Add(*this);
}

void Joint::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

void Joint::Validate(const ContentCheck& check) const {
    check.Finite("anchor", anchor);
    check.Finite("axis", axis);
    // A zero axis has no direction along which to lay the joint's main axis. NaN fails this test
    // too.
    check.Require(axis.SqrLength() > 0, "axis", "must not be zero");
}

}  // namespace platform
