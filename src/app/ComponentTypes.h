// Registers every component type, the engine's, the game's rules' and each level's, under the
// names content uses for them.
#pragma once

void RegisterComponentTypes();
