// A car of the old man level: it drives along the world Z axis in an endless loop, the same
// way on every attempt, and stops when it hits the old man or runs into a stopped car.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"

namespace LevelSetupOldMan {

class PassingVehicle : public platform::Behaviour {
public:
    static constexpr float z0 = -110;  // world Z where every run starts
    static constexpr float z1 = -200;  // world Z where every run ends
    static constexpr float runSpeed = 10;

    void Bind(platform::FieldBinder& b) override;
    void OnEnable() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Back to the authored place and phase, contacts on after 0.3 s.
    void StartRunning();
    void StopRunning();
    bool IgnoresContacts() const { return ignoreTrigger; }

private:
    platform::Routine IRun();
    platform::Routine ITurnOnTrigger(float delay);
    platform::Routine IStopRunningWhenHittingOldMan(float delay);

    platform::Ref<platform::SceneObject> transf;
    bool ignoreTrigger = false;
    platform::Vec3 origin;
    bool setUp_ = false;
};

}  // namespace LevelSetupOldMan
