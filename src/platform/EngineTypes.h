// The engine's component types under the names content uses for them. The top of the engine
// layer: it knows every kind of component the engine has.
#pragma once

namespace platform {

class ComponentRegistry;

void RegisterEngineTypes(ComponentRegistry& registry);

}  // namespace platform
