// A half-line: an origin and a unit direction.
#pragma once
#include "platform/math/Vec3.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
