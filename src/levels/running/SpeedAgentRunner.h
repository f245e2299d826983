// A runner of the race: runs in a straight line to its finish point at its speed factor; the
// first to arrive celebrates, and the next one cries and ends the race.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "platform/loop/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace LevelSetupRunning {

class LevelSetupRunning;

class SpeedAgentRunner : public SpeedAgent {
public:
    // The animator states a runner plays.
    static constexpr const char* kRun = "Run";
    static constexpr const char* kCelebrate = "Celebrate";
    static constexpr const char* kCry = "Cry";
    static constexpr std::array kStates{kRun, kCelebrate, kCry};

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void StartRunning();
    void Celebrate();
    void Cry();
    // Turns about the vertical axis to face the player.
    void TurnToCamera();

    bool IsMain() const { return isMain; }
    // The run's clock counts runningSpeed a second and the run lasts distance / runningSpeed
    // on it: at speed 1 a runner covers runningSpeed² units a second.
    float RunningSpeed() const { return runningSpeed; }
    const LevelSetupRunning* Race() const { return levelSetup.Get(); }
    // How long the run to the finish takes at speed 1.
    float RunSeconds() const;

private:
    platform::Routine IRun();
    void Arrive();

    platform::Ref<platform::SceneObject> transf;
    platform::Ref<platform::SceneObject> destinationTransf;
    platform::Ref<LevelSetupRunning> levelSetup;
    float runningSpeed = 1;
    bool isMain = false;
    platform::Ref<platform::SceneObject> happyfaceObj;
    platform::Ref<platform::SceneObject> cryfaceObj;
    platform::Ref<platform::ParticleSystem> helpParticle;  // may be absent
};

}  // namespace LevelSetupRunning
