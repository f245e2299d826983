/*
 * Registers the component that holds and saves progress under its class name.
 */
#include "progress/ProgressTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "progress/PlayerDataManager.h"

void RegisterProgressTypes(platform::ComponentRegistry& registry) {
    registry.Add<PlayerDataManager>("PlayerDataManager");
}
