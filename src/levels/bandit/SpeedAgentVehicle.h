// The car of the second stage: drives from where it stands to its destination at movingSpeed
// times its speed factor and knocks over the chasers it touches. The first speed-up is heard.
#pragma once
#include "flow/SpeedAgent.h"
#include "platform/loop/Routine.h"

namespace LevelSetupBandit {

// The tag of the vehicle's collider, by which a chaser knows what hit it.
inline constexpr const char* VehicleTag = "LevelBanditVehicle";

class SpeedAgentVehicle : public SpeedAgent {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void SetSpeed(float value) override;
    void Run();
    void StopRunning(float delay);
    platform::Routine IStopRunning(float delay);
    bool Driving() const { return runCor.IsRunning(); }

private:
    platform::Routine IRun();

    float movingSpeed = 5;
    platform::Ref<platform::SceneObject> destination;
    bool spedUp = false;
    platform::RoutineHandle runCor;
};

}  // namespace LevelSetupBandit
