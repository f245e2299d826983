#include "ui/PopupVictory.h"

// The level number was advanced by the victory: starting the level starts the next one.
void PopupVictory::Continue() { CloseAndStartLevel(); }
