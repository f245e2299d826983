// The fire rescue: the girl falls from the burning building from the first tap on, while the
// user may slow or speed her fall; she lands on the mattress (victory), on a firefighter or on
// the ground (loss).
#pragma once
#include "flow/LevelSetup.h"
#include "levels/fire/FireFighterTeam.h"
#include "levels/fire/Girl.h"

namespace LevelSetupFire {

class LevelSetupFire : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void StartSimulation() override;

protected:
    void EndLevel(bool victory) override;

private:
    platform::Ref<FireFighterTeam> fireFighterTeam;
    platform::Ref<Girl> girl;
    float rotX = 10;
};

}  // namespace LevelSetupFire
