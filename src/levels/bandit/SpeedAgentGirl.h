// The girl in the bullet's way: she jumps aside after 2.3 s of her own time (her speed factor
// brings the dodge forward or delays it), dies if the bullet reaches her first (and then never
// dodges), celebrates when the knife bandit behind her has been shot instead, and is afraid
// when a chaser reaches her.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "platform/loop/Routine.h"
#include "platform/render/ParticleSystem.h"

namespace LevelSetupBandit {

class SpeedAgentGirl : public SpeedAgent {
public:
    // The animator states she plays.
    static constexpr const char* kDodge = "Dodge";
    static constexpr const char* kDie = "Die";
    static constexpr const char* kCelebrate = "Celebrate";
    static constexpr const char* kPanic = "Panic";
    static constexpr std::array kStates{kDodge, kDie, kCelebrate, kPanic};

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Dodge(float delay);
    void Celebrate();
    // A chaser is at her: the celebration stops, she looks and acts afraid.
    void Fear();
    void SetRotForCelebration();
    // Freezes the figure's pose; the speed factor stays as it is.
    void StopAnim();

    bool Dead() const { return dead; }
    bool Dodging() const { return dodgingCor.IsRunning(); }

private:
    platform::Routine IDodge(float delay);
    platform::Routine IContinueAnim();
    platform::Transform* AnimNode() const;

    float rotYBeforeJump = 0;
    float rotYEnd = 0;
    float posXEnd = 0, posZEnd = 0;
    float posY = 0;
    platform::Ref<platform::SceneObject> scaredFaceObj;
    platform::Ref<platform::SceneObject> happyFaceObj;
    platform::Ref<platform::ParticleSystem> helpParticle;
    bool dead = false;
    bool animContinued = false;
    platform::RoutineHandle dodgingCor;  // kept once started, also after it has ended
};

}  // namespace LevelSetupBandit
