/*
 * Starts the fire level's run and shares out its result. The fall and the team's run begin in the
 * same call, so their timing against each other is fixed; the end comes from Girl, and this code
 * turns the player's view and tells the team and the game.
 */
#include "levels/fire/LevelSetupFire.h"

#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"

namespace LevelSetupFire {

void LevelSetupFire::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("fireFighterTeam", fireFighterTeam);
    b.Field("girl", girl);
    b.Field("rotX", rotX);
}

void LevelSetupFire::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    check.InRange("rotX", rotX, -90, 90);
}

void LevelSetupFire::StartSimulation() {
    LevelSetup::StartSimulation();
    if (FireFighterTeam* team = fireFighterTeam.Get()) team->StartMovingAround();
    if (Girl* g = girl.Get()) g->StartFalling();
    if (GameManager* game = GameManager::Instance())
        game->SetGamePhase(GamePhase::SpeedManipulation);
}

void LevelSetupFire::EndLevel(bool victory) {
    levelEnded = true;
    GameManager* game = GameManager::Instance();
    if (game) game->SetGamePhase(GamePhase::Simulation);
    StartRoutine(IDirectPlayer(rotX, 0));
    FireFighterTeam* team = fireFighterTeam.Get();
    if (victory) {
        // The team goes first: it moves back to its centre, and the girl then reads that position
        // to stand there.
        if (team) team->Celebrate();
        if (Girl* g = girl.Get()) g->Celebrate();
    } else if (team) {
        team->Mourn();
    }
    if (game) game->EndGame(victory, 1);
}

}  // namespace LevelSetupFire
