/*
 * Enters the level script, the old man, the passing car and the bystander in the component
 * registry, each under a string equal to its class name.
 */
#include "levels/oldman/OldManTypes.h"

#include "levels/oldman/Extra.h"
#include "levels/oldman/LevelSetupOldMan.h"
#include "levels/oldman/PassingVehicle.h"
#include "levels/oldman/SpeedAgentOldMan.h"
#include "platform/content/ComponentRegistry.h"

namespace LevelSetupOldMan {

void RegisterTypes(platform::ComponentRegistry& registry) {
    registry.Add<LevelSetupOldMan>("LevelSetupOldMan");
    registry.Add<SpeedAgentOldMan>("SpeedAgentOldMan");
    registry.Add<PassingVehicle>("PassingVehicle");
    registry.Add<Extra>("Extra");
}

}  // namespace LevelSetupOldMan
