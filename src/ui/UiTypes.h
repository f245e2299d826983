// The interface's component types under the names content uses for them.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterUiTypes(platform::ComponentRegistry& registry);
