// The engine's component types under the names content uses for them; the registry holds them from
// its start.
#pragma once

namespace platform {

class ComponentRegistry;

void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace platform
