// Exact ray tests against one placed box, sphere or capsule: the nearest entry into the shape
// along a ray of unit direction. A ray that starts inside a shape does not hit it (as Bullet's
// own ray test has it), so that a cast from within an object sees what lies beyond.
#pragma once
#include <LinearMath/btVector3.h>

#include <optional>

class btCollisionShape;
class btTransform;

namespace platform {

struct ShapeRayHit {
    float distance;
    btVector3 normal;  // unit length, world space
};

// Whether ShapeRay has an exact test for this shape's type.
bool HasExactRay(const btCollisionShape& shape);

// None when the ray misses within maxDistance or starts inside.
std::optional<ShapeRayHit> ShapeRay(const btCollisionShape& shape, const btTransform& place,
                                    const btVector3& origin, const btVector3& direction,
                                    float maxDistance);

}  // namespace platform
