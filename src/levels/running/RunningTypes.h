// The running race's component types under the names its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace LevelSetupRunning {

void RegisterTypes(platform::ComponentRegistry& registry);

}  // namespace LevelSetupRunning
