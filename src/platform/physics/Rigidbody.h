// A body moved by the simulation (dynamic) or by code (kinematic). Its shape is made of the
// enabled solid colliders on its own object; a dynamic body writes its pose back to the
// transform after every physics step.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class btCompoundShape;
class btRigidBody;

namespace platform {

class Collider;
class PhysicsWorld;

class Rigidbody : public Behaviour {
public:
    // Out of line: the Bullet members are complete only there.
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;            // kilograms, positive
    bool isKinematic = false;  // moved by code and MovePosition, not by forces
    bool useGravity = true;
    float drag = 0;  // share of the velocity lost per second, 0 to 1
    float angularDrag = 0.05f;

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void OnEnable() override;
    void OnDisable() override;

    // Zero while the body is not in a physics world.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& velocity);
    // A continuous force for the next step: the velocity changes by force × step ÷ mass.
    void AddForce(const Vec3& force);
    // This body and `other` pass through each other from now on (both in the physics world).
    void IgnoreCollision(Rigidbody& other);
    // Puts the body at position in the next step; a kinematic body moves there with the
    // velocity that takes it there, so it pushes what it meets.
    void MovePosition(const Vec3& position);
    void SetIsKinematic(bool kinematic);
    bool InPhysicsWorld() const { return physics_ != nullptr; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCompoundShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // compound children, by child index
    std::optional<Vec3> moveTarget_;
    Vec3 syncedPosition_;
    Quat syncedRotation_;
    std::uint64_t syncedMoves_ = 0;  // World::Moves() when last synced
    int depth_ = 0;  // in the hierarchy: parents are written back before their children
};

}  // namespace platform
