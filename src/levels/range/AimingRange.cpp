/*
 * Goes straight to the speed manipulation phase once the base level has started its simulation.
 */
#include "levels/range/AimingRange.h"

#include "flow/GameManager.h"

namespace AimingRange {

void AimingRange::StartSimulation() {
    LevelSetup::StartSimulation();
    if (GameManager* game = GameManager::Instance())
        game->SetGamePhase(GamePhase::SpeedManipulation);
}

}  // namespace AimingRange
