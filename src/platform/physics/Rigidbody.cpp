/*
 * Passes velocity, force and collision requests on to a Bullet body, which may be absent. OnEnable
 * registers the component with its world's physics, if there is any, and OnDisable or the
 * destructor takes it out. Without a body, velocity reads give zero and writes are dropped;
 * MovePosition only stores a target for the physics world to use.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (physics_) physics_->Remove(*this);
}

void Rigidbody::Bind(FieldBinder& b) {
    b.Field("mass", mass);
    b.Field("isKinematic", isKinematic);
    b.Field("useGravity", useGravity);
    b.Field("drag", drag);
    b.Field("angularDrag", angularDrag);
}

void Rigidbody::Validate(const ContentCheck& check) const {
    if (!isKinematic) check.Positive("mass", mass);
    check.NonNegative("drag", drag);
    check.NonNegative("angularDrag", angularDrag);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(GetWorld())) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

Vec3 Rigidbody::Velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : Vec3::Zero();
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!body_ || isKinematic) return;
    // Bullet lets resting bodies sleep and does not move them, so without this wake-up the new
    // velocity could go unused.
    body_->activate(true);
    body_->setLinearVelocity(ToBt(velocity));
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : Vec3::Zero();
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    body_->setAngularVelocity(ToBt(velocity));
}

void Rigidbody::AddForce(const Vec3& force) {
    if (!body_ || isKinematic) return;
    body_->activate(true);
    // Forces add up until the step: 10 on a mass of 2 over 0.02 s adds 0.1 to the velocity.
    body_->applyCentralForce(ToBt(force));
}

void Rigidbody::IgnoreCollision(Rigidbody& other) {
    if (!body_ || !other.body_ || &other == this) return;
    body_->setIgnoreCollisionCheck(other.body_.get(), true);
    other.body_->setIgnoreCollisionCheck(body_.get(), true);
}

void Rigidbody::MovePosition(const Vec3& position) { moveTarget_ = position; }

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic) return;
    isKinematic = kinematic;
    // The body is registered anew under its new kind. The local copy keeps the world at hand for
    // Add even if Remove clears physics_.
    if (PhysicsWorld* physics = physics_) {
        physics->Remove(*this);
        physics->Add(*this);
    }
}

}  // namespace platform
