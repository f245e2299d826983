/*
 * Each pass covers speed × deltaTime; MoveTowards never oversteps, so the last one lands exactly
 * on the target and the zero-distance test ends the routine.
 */
#include "fx/Glide.h"

#include "platform/core/World.h"

platform::Routine Glide(platform::Transform& moved, platform::Vec3 to, float speed) {
    for (;;) {
        const platform::Vec3 at = moved.Position();
        const float step = speed * moved.Owner().GetWorld().GetTime().deltaTime;
        moved.SetPosition(platform::Vec3::MoveTowards(at, to, step));
        if (platform::Vec3::Distance(moved.Position(), to) <= 0) co_return;
        co_await platform::NextFrame();
    }
}
