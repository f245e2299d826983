/*
 * Ties each flow class to the type name content gives it; LevelManager's template check compares
 * against two of these strings, so they must agree.
 */
#include "flow/FlowTypes.h"

#include "flow/GameManager.h"
#include "flow/GlobalData.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "flow/SpeedAgent.h"
#include "platform/content/ComponentRegistry.h"

void RegisterFlowTypes(platform::ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager");
    registry.Add<GlobalData>("GlobalData");
    registry.Add<LevelManager>("LevelManager");
    registry.Add<LevelSetup>("LevelSetup");
    registry.Add<SpeedAgent>("SpeedAgent");
}
