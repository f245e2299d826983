// The old man level: the introduction turns the player twice, then the cars restart, the old
// man starts crossing and the player may aim; he arrives (victory) or a car hits him (loss).
#pragma once
#include <vector>

#include "flow/LevelSetup.h"
#include "levels/oldman/Extra.h"
#include "levels/oldman/PassingVehicle.h"
#include "levels/oldman/SpeedAgentOldMan.h"

namespace LevelSetupOldMan {

class LevelSetupOldMan : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;
    void StartSimulation() override;

    const std::vector<platform::Ref<PassingVehicle>>& PassingVehicles() const {
        return passingVehicles;
    }

protected:
    void EndLevel(bool victory) override;

private:
    platform::Routine IPlaySimulation();
    platform::Routine ITurnOffCarSounds(float delay);
    platform::Routine IPlayVictoryAnim();
    platform::Routine IFocusOnOldMan();

    float rotX = 10;
    float rotY0 = 0;
    float rotY1 = 0;
    platform::Ref<SpeedAgentOldMan> oldMan;
    platform::Ref<platform::SceneObject> extraCanvasObj;
    std::vector<platform::Ref<Extra>> extras;
    std::vector<platform::Ref<PassingVehicle>> passingVehicles;
    bool setUp_ = false;
};

}  // namespace LevelSetupOldMan
