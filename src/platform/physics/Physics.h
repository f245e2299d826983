// Queries against the physics world of the active world (World::Active()).
#pragma once
#include <optional>

#include "platform/math/Mathf.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Physics {
public:
    static constexpr int AllLayers = -1;

    // The nearest collider (triggers included) whose layer is in layerMask, within maxDistance
    // of origin along direction (any length but zero). None when nothing is hit, when the
    // direction is zero or the distance is not positive, or when the world has no physics.
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = Mathf::Infinity,
                                             int layerMask = AllLayers);
};

}  // namespace platform
