#include "levels/fire/LevelSetupFire.h"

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
    BeginAiming();
}

void LevelSetupFire::EndLevel(bool victory) {
    StartRoutine(IDirectPlayer(rotX, 0));
    FireFighterTeam* team = fireFighterTeam.Get();
    if (victory) {
        if (team) team->Celebrate();
        if (Girl* g = girl.Get()) g->Celebrate();
    } else if (team) {
        team->Mourn();
    }
    Finish(1);
}

}  // namespace LevelSetupFire
