/*
 * Adds the red-light level's components to a registry under string names, so that content can
 * refer to them by name.
 */
#include "levels/redlight/SquidGameTypes.h"

#include "levels/redlight/ArcFOV.h"
#include "levels/redlight/Bullet.h"
#include "levels/redlight/FieldOfView.h"
#include "levels/redlight/Gun.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "levels/redlight/MainCharacter.h"
#include "levels/redlight/Robot.h"
#include "levels/redlight/SquidGameExtra.h"
#include "platform/content/ComponentRegistry.h"

namespace LevelSetupSquidGame {

void RegisterTypes(platform::ComponentRegistry& registry) {
    // Inside this namespace the bare name means the class, which hides the namespace of the same
    // name.
    registry.Add<LevelSetupSquidGame>("LevelSetupSquidGame");
    registry.Add<MainCharacter>("MainCharacter");
    registry.Add<SquidGameExtra>("SquidGameExtra");
    registry.Add<Robot>("Robot");
    registry.Add<Gun>("Gun");
    registry.Add<Bullet>("Bullet");
    registry.Add<ArcFOV>("ArcFOV");
    registry.Add<FieldOfView>("FieldOfView");
}

}  // namespace LevelSetupSquidGame
