// The aiming's component types under the names content uses for them.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterAimingTypes(platform::ComponentRegistry& registry);
