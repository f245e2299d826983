// Registers the game's component types (the game's rules and every level) under the names
// content uses for them; the engine's own are registered by the registry itself.
#pragma once

void RegisterComponentTypes();
