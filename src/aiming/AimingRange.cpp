/*
 * Starts the level's simulation through the base class, then enters the speed-manipulation phase
 * if there is a game manager.
 */
#include "aiming/AimingRange.h"

#include "flow/GameManager.h"

void AimingRange::StartSimulation() {
    LevelSetup::StartSimulation();
    if (GameManager* game = GameManager::Instance())
        game->SetGamePhase(GamePhase::SpeedManipulation);
}
