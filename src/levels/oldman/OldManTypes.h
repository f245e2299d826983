// The old man level's component types under the names its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace LevelSetupOldMan {

void RegisterTypes(platform::ComponentRegistry& registry);

}  // namespace LevelSetupOldMan
