/*
 * Forwards a behaviour's enabled flag and routine calls to its world, which runs the hooks and
 * keeps the routines.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace platform {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the call because RefreshEnabled compares this flag with enabledNow_ to choose
    // the hook.
    enabled_ = enabled;
    GetWorld().RefreshEnabled(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsAlive() || !Owner().ActiveInHierarchy()) {
        Log::Error("Routine cannot be started because the object '" + Name() + "' is inactive");
        return {};
    }
    return GetWorld().Routines().Adopt(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { GetWorld().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace platform
