#include "levels/Levels.h"

#include "levels/bandit/BanditTypes.h"
#include "levels/fire/FireTypes.h"
#include "levels/oldman/OldManTypes.h"
#include "levels/range/RangeTypes.h"
#include "levels/redlight/SquidGameTypes.h"
#include "levels/running/RunningTypes.h"

// One line a level folder. The order in which the game plays the levels is the main scene's
// template list (content/main.scene.json), not this.
void RegisterLevelTypes(platform::ComponentRegistry& registry) {
    LevelSetupOldMan::RegisterTypes(registry);
    LevelSetupBandit::RegisterTypes(registry);
    LevelSetupFire::RegisterTypes(registry);
    AimingRange::RegisterTypes(registry);
    LevelSetupRunning::RegisterTypes(registry);
    LevelSetupSquidGame::RegisterTypes(registry);
}
