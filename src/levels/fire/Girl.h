// The girl at the window of the burning building: once the level starts she falls straight
// down at her speed factor; the first of mattress, firefighter or ground that she meets decides
// the level.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "fx/RagdollHumanoid.h"
#include "platform/loop/Routine.h"

namespace LevelSetupFire {

class FireFighterTeam;

class Girl : public SpeedAgent {
public:
    // The tags of what she may land on, in the order they are tested.
    static constexpr const char* kGroundTag = "Ground";
    static constexpr const char* kFireFighterTag = "FireFighter";
    static constexpr const char* kMatressTag = "Matress";
    // The animator state she plays.
    static constexpr const char* kCelebrate = "Celebrate";

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    void StartFalling();
    // Stands where the mattress was, at the centre of the team's run, and cheers.
    void Celebrate();
    // Only the first deciding contact calls this.
    void EndLevel(bool victory);
    bool LevelEnded() const { return levelEnded; }
    // How long her fall takes at speed 1 down to a height.
    float FallSecondsTo(float y) const;

private:
    platform::Routine IFall();

    platform::Ref<RagdollHumanoid> ragdollScript;
    float fallSpeed = 3;
    float posYEnd = 0;
    platform::Ref<FireFighterTeam> fireFightTeam;
    platform::Ref<platform::SceneObject> transf;
    bool levelEnded = false;
};

}  // namespace LevelSetupFire
