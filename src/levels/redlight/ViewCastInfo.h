// What one ray of a vision wedge found: whether it met a collider, where it stopped, how far it
// went and the world yaw it was cast at.
#pragma once
#include "platform/math/Vec3.h"

namespace LevelSetupSquidGame {

struct ViewCastInfo {
    bool hit = false;
    platform::Vec3 point;
    float dst = 0;
    float angle = 0;  // degrees
};

}  // namespace LevelSetupSquidGame
