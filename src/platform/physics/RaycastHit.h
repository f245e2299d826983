// What a ray cast found: the nearest hit along the ray.
#pragma once
#include "platform/math/Vec3.h"

namespace platform {

class Collider;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;     // unit length, facing the ray's origin
    float distance;  // from the ray's origin, world units
    Collider* collider;
};

}  // namespace platform
