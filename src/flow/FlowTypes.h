// The game flow's component types under the names content uses for them.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterFlowTypes(platform::ComponentRegistry& registry);
