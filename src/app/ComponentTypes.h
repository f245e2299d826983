// Registers every component type under the name content uses for it.
#pragma once

void RegisterComponentTypes();
