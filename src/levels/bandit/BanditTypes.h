// The bandit level's component types under the names its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace LevelSetupBandit {

void RegisterTypes(platform::ComponentRegistry& registry);

}  // namespace LevelSetupBandit
