/*
 * Enters the level script, the girl, the team and the single firefighter in the component
 * registry, each under a string equal to its class name.
 */
#include "levels/fire/FireTypes.h"

#include "levels/fire/FireFighter.h"
#include "levels/fire/FireFighterTeam.h"
#include "levels/fire/Girl.h"
#include "levels/fire/LevelSetupFire.h"
#include "platform/content/ComponentRegistry.h"

namespace LevelSetupFire {

void RegisterTypes(platform::ComponentRegistry& registry) {
    registry.Add<LevelSetupFire>("LevelSetupFire");
    registry.Add<Girl>("Girl");
    registry.Add<FireFighterTeam>("FireFighterTeam");
    registry.Add<FireFighter>("FireFighter");
}

}  // namespace LevelSetupFire
