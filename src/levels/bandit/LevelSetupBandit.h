// The bandit level, in two stages. First the gunman fires at the girl: she dodges on a timer,
// and the bullet hits her (loss) or the knife bandit behind her. Then, after a tap, three
// chasers run at their targets while a car drives down the street: the car hits all three
// (victory) or one arrives (loss).
#pragma once
#include <vector>

#include "flow/LevelSetup.h"
#include "levels/bandit/SpeedAgentBanditChaser.h"
#include "levels/bandit/SpeedAgentBanditGun.h"
#include "levels/bandit/SpeedAgentGirl.h"
#include "levels/bandit/SpeedAgentVehicle.h"

namespace LevelSetupBandit {

class LevelSetupBandit : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void StartSimulation() override;

    // The second stage begins delay seconds from now, unless the level has ended.
    void StartSimulation2(float delay);

    const std::vector<platform::Ref<SpeedAgentBanditChaser>>& Chasers() const { return chasers; }

protected:
    void EndLevel(bool victory) override;

private:
    platform::Routine IPlaySimulation();
    platform::Routine IStartSimulation2(float delay);
    platform::Routine IPlayVictoryAnim();

    platform::Ref<SpeedAgentBanditGun> banditGun;
    platform::Ref<SpeedAgentGirl> girl;
    platform::Ref<SpeedAgentVehicle> vehicle;
    std::vector<platform::Ref<SpeedAgentBanditChaser>> chasers;
    float rotY0 = 0;
    float rotY1 = 0;
    float rotYMin2 = -60, rotYMax2 = 60;
    platform::Vec3 cam2Pos;
    float cam2RotY = 0;
    float changeCamTime = 1;
    float rotYEnd = 0;
};

}  // namespace LevelSetupBandit
