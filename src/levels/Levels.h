// The level folders: each registers the component types its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

void RegisterLevelTypes(platform::ComponentRegistry& registry);
