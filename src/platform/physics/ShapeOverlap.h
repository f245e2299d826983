// Exact interpenetration of two placed primitive shapes (boxes and spheres, and a capsule with a
// sphere), as a trigger asks it: touching is not overlapping. The sizes are the shapes' full
// sizes, as authored; Bullet's rounding of box edges by the collision margin plays no part.
#pragma once
#include <optional>

class btCollisionShape;
class btTransform;

namespace platform {

// None when this pair of shape types has no exact test here.
std::optional<bool> ShapesOverlap(const btCollisionShape& a, const btTransform& placeA,
                                  const btCollisionShape& b, const btTransform& placeB);

}  // namespace platform
