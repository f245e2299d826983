// The physics of one world, on Bullet. Each fixed step: objects moved by their transform are
// synced in, the simulation advances exactly one step, dynamic bodies write their pose back,
// and then every pair with a trigger that began to overlap in this step gets OnTriggerEnter on
// the behaviours of both objects. Nothing of the game runs inside Bullet's callbacks.
// Layers: a collider's group is 1 << its object's layer; two colliders meet when their layers
// do (every layer meets every layer until told otherwise).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/RaycastHit.h"

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace platform {

class Collider;
class ContactBroadphase;
class Joint;
class Rigidbody;

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of a world, or nullptr when it has none.
    static PhysicsWorld* Of(const World& world);

    void Step(float dt);
    // See Physics::Raycast. Objects moved since the last step are synced once per frame first.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      int layerMask);
    // Pushes the transforms of everything that moved into Bullet.
    void SyncTransforms();

    // Whether colliders on layers a and b meet (contacts and trigger events); symmetric.
    bool LayersCollide(int a, int b) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    btDiscreteDynamicsWorld& Bullet() { return *dynamics_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    void AddStandalone(Collider& collider);
    void RemoveStandalone(Collider& collider);
    void RebuildBody(Rigidbody& body);
    void Disconnect(Joint& joint);
    void ConnectJoints();
    void SyncStandalone(Collider& collider);
    // Bullet's bounds of a collider's own object where it stands now, as its world would set.
    void UpdateBounds(btCollisionObject& object);
    // Puts a collider's own object where its transform and center offset say.
    void PlaceStandalone(Collider& collider, const Vec3& position, const Quat& rotation);
    void SyncBody(Rigidbody& body);
    void WriteBack();
    int MaskOf(const SceneObject& object) const;
    // Brings every object's mask up to date and drops the pairs that no longer meet.
    void RefilterLayers();
    void DispatchTriggers();
    // The colliders of the pair that overlap now, when one of them is a trigger.
    void CollectOverlaps(btCollisionObject* a, btCollisionObject* b,
                         std::vector<std::pair<Collider*, Collider*>>& out);

    World& world_;
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<ContactBroadphase> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::vector<Collider*> standalone_;
    std::vector<Rigidbody*> bodies_;  // sorted by depth when bodiesSorted_
    std::vector<Joint*> joints_;
    // Trigger pairs overlapping now, each (lower, higher) address once, sorted.
    std::vector<std::pair<Collider*, Collider*>> touching_;
    std::array<std::uint32_t, 32> layerMasks_;  // per layer: the layers it meets
    bool bodiesSorted_ = true;
    std::uint64_t raySyncMoves_ = ~std::uint64_t{0};  // World::Moves() at the last sync
};

}  // namespace platform
