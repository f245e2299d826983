/*
 * Adds the race's components to a registry, each under a string equal to its class name.
 */
#include "levels/running/RunningTypes.h"

#include "levels/running/LevelSetupRunning.h"
#include "levels/running/Spectator.h"
#include "levels/running/SpeedAgentFatKid.h"
#include "levels/running/SpeedAgentRunner.h"
#include "platform/content/ComponentRegistry.h"

namespace LevelSetupRunning {

void RegisterTypes(platform::ComponentRegistry& registry) {
    // The strings are what templates refer to, so renaming a class need not change them.
    registry.Add<LevelSetupRunning>("LevelSetupRunning");
    registry.Add<SpeedAgentRunner>("SpeedAgentRunner");
    registry.Add<SpeedAgentFatKid>("SpeedAgentFatKid");
    registry.Add<Spectator>("Spectator");
}

}  // namespace LevelSetupRunning
