// One of the two firefighters holding the mattress: runs forwards or backwards as the team
// moves, turns to the player to cheer or cry when the level ends, and falls as a ragdoll when
// the girl lands on him.
#pragma once
#include <array>
#include <string>

#include "fx/RagdollHumanoid.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ArmRig.h"
#include "platform/core/Behaviour.h"

namespace LevelSetupFire {

class FireFighter : public platform::Behaviour {
public:
    // The animator states he plays.
    static constexpr const char* kRunForward = "RunForward";
    static constexpr const char* kRunBackward = "RunBackward";
    static constexpr const char* kCelebrate = "Celebrate";
    static constexpr const char* kCry = "Cry";
    static constexpr std::array kStates{kRunForward, kRunBackward, kCelebrate, kCry};

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void Celebrate();
    // A firefighter the girl fell on stays as he is.
    void Mourn();
    void GetHit();
    void PlayRunAnim(bool forward);
    // Lets the arms go from the mattress.
    void StopIK();
    bool Dead() const { return dead; }

private:
    // Turns to face the player and shows one face instead of the scared one.
    void TurnAround(const std::string& state, platform::SceneObject* face);

    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::SceneObject> faceHappy;
    platform::Ref<platform::SceneObject> faceCry;
    platform::Ref<platform::SceneObject> faceScared;
    platform::Ref<RagdollHumanoid> ragdollScript;
    platform::Ref<platform::ArmRig> rig;
    bool dead = false;
};

}  // namespace LevelSetupFire
