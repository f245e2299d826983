// Base of the shapes that take part in physics: a trigger flag, an offset from the object's
// origin, and the enabled flag of a behaviour. An enabled collider is in the physics world of
// its world; a solid collider on an object with a rigid body moves with that body, any other
// collider follows its object's transform (moved by code, a kinematic collider).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    // Out of line: the Bullet members are complete only there.
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center;  // in the object's space

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void OnEnable() override;
    void OnDisable() override;

    // The rigid body this collider moves with, or nullptr when it follows its transform.
    Rigidbody* AttachedRigidbody() const { return body_; }

    // The shape in the collider's own space for the object's world scale (absolute values);
    // nullptr after a log line naming the object and field when the sizes are impossible.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;

protected:
    // "<Type> on '<object>': field '<field>' <message>", written as an error.

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // when it stands alone
    Rigidbody* body_ = nullptr;                  // when it is part of a body
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    Vec3 syncedScale_;
    Vec3 syncedOffset_;              // the center scaled, in the object's space, when last placed
    Vec3 syncedLever_;               // that offset turned by the rotation when last placed
    std::uint64_t syncedMoves_ = 0;  // World::Moves() when last synced
};

}  // namespace platform
