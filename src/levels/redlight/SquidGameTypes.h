// The red-light level's component types.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace LevelSetupSquidGame {
void RegisterTypes(platform::ComponentRegistry& registry);
}
