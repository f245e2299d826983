// The fire level's component types under the names its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace LevelSetupFire {

void RegisterTypes(platform::ComponentRegistry& registry);

}  // namespace LevelSetupFire
