// Joins this object's rigid body to connectedBody (none: to a fixed point in the world) at
// anchor, a point in this object's space, with the joint's main axis along `axis` (also in
// this object's space). The joint acts once both bodies are in the physics world.
#pragma once
#include <memory>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace platform {

class PhysicsWorld;
class Rigidbody;

class Joint : public Behaviour {
public:
    // Out of line: the Bullet members are complete only there.
    Joint();
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor;
    Vec3 axis{1, 0, 0};
    bool enableCollision = false;  // between the two joined bodies

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void OnEnable() override;
    void OnDisable() override;
    bool IsConnected() const { return constraint_ != nullptr; }

    // The constraint for bodies a and b (nullptr: the world); the frames put the joint's main
    // axis along their X axis. nullptr after a log line when the limits are impossible.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;

protected:
private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;
    Rigidbody* bodyB_ = nullptr;
    bool rejected_ = false;  // its limits were refused: not tried again until re-enabled
};

}  // namespace platform
