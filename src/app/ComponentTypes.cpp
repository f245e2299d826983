/*
 * Passes the one global component registry to the engine's registration function first and then to
 * one function per area of the game, so a new group of types joins by a call here.
 */
#include "app/ComponentTypes.h"

#include "aiming/AimingTypes.h"
#include "flow/FlowTypes.h"
#include "fx/FxTypes.h"
#include "levels/Levels.h"
#include "platform/EngineTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "progress/ProgressTypes.h"
#include "ui/UiTypes.h"

void RegisterComponentTypes() {
    auto& registry = platform::ComponentRegistry::Global();
    platform::RegisterEngineTypes(registry);
    RegisterFlowTypes(registry);
    RegisterAimingTypes(registry);
    RegisterUiTypes(registry);
    RegisterFxTypes(registry);
    RegisterProgressTypes(registry);
    RegisterLevelTypes(registry);
}
