/*
 * Starts the base level's simulation, then gives the player aiming in the same call.
 */
#include "levels/range/AimingRange.h"

namespace AimingRange {

void AimingRange::StartSimulation() {
    LevelSetup::StartSimulation();
    BeginAiming();
}

}  // namespace AimingRange
