// The effects' component types under the names content uses for them.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterFxTypes(platform::ComponentRegistry& registry);
