// A move that reads as one: a routine that carries a transform to a world position at a steady
// speed, frame by frame, instead of setting it there at once. Its owner starts it, and stopping
// the owner's routines stops it where it is.
#pragma once
#include "platform/core/Transform.h"
#include "platform/loop/Routine.h"

// speed: world units a second, positive.
platform::Routine Glide(platform::Transform& moved, platform::Vec3 to, float speed);
