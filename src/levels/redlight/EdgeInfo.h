// The last points an edge search found on the near and on the far side of an edge; a side that
// no step reached keeps the zero vector.
#pragma once
#include "platform/math/Vec3.h"

namespace LevelSetupSquidGame {

struct EdgeInfo {
    platform::Vec3 pointA;
    platform::Vec3 pointB;
};

}  // namespace LevelSetupSquidGame
