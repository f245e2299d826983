// The old man: crosses the road at his speed factor, celebrates on the far side, or is thrown
// as a ragdoll when a car hits him.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "fx/RagdollHumanoid.h"
#include "platform/loop/Routine.h"

namespace LevelSetupOldMan {

class SpeedAgentOldMan : public SpeedAgent {
public:
    static constexpr float flySpeed = 200;   // upward force per unit of distance to the car
    static constexpr float flyTorque = 200;  // spin per unit of distance to the car
    // The animator states he plays.
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kCelebrate = "Celebrate";
    static constexpr std::array kStates{kWalk, kCelebrate};
    // A car tells him by this tag on his collider.
    static constexpr const char* kTag = "OldMan";

    void Bind(platform::FieldBinder& b) override;

    void Validate(const platform::ContentCheck& check) const override;
    void StartCrossRoad();
    void Celebrate();
    // Only the first hit counts: his trigger stays on the road while the ragdoll flies, and
    // the next car in the lane can still reach it.
    void GetHit(platform::SceneObject& vehicleTransf);
    platform::SceneObject* CameraFocusTransf() const { return ragdollCameraFocusTransf.Get(); }
    // How long the crossing takes at speed 1.
    float CrossingSeconds() const;

private:
    platform::Routine ICrossRoad();
    // Tells the trace when the thrown body is down on the street and how high its hips rose.
    platform::Routine IWatchThrow();

    platform::Ref<platform::SceneObject> destinationTransf;
    float movingSpeed = 1;
    platform::Ref<RagdollHumanoid> ragdollScript;
    platform::Ref<platform::SceneObject> walkerRagdollTransf;
    platform::Ref<platform::SceneObject> walkerAnimTransf;
    platform::Ref<platform::SceneObject> ragdollCameraFocusTransf;
    platform::Ref<platform::SceneObject> transf;
    bool hit_ = false;
};

}  // namespace LevelSetupOldMan
