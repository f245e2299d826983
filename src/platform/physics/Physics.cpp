/*
 * Passes a ray query to the physics of the active world. With no active world, or none with
 * physics, the result is empty rather than an error.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, int layerMask) {
    World* world = World::Active();
    PhysicsWorld* physics = world ? PhysicsWorld::Of(*world) : nullptr;
    if (!physics) return std::nullopt;
    return physics->Raycast(origin, direction, maxDistance, layerMask);
}

}  // namespace platform
