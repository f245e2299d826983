// The progress record's component types under the names content uses for them.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterProgressTypes(platform::ComponentRegistry& registry);
