// A chaser of the second stage (not a speed agent): runs straight at its target; the vehicle
// knocks it into the air as a ragdoll. The third hit wins the level, the first arrival loses
// it. What all chasers share is kept for the whole run in the run context.
#pragma once
#include "fx/RagdollHumanoid.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/physics/Rigidbody.h"

namespace LevelSetupBandit {

class SpeedAgentBanditChaser : public platform::Behaviour {
public:
    // Shared by every chaser; Chase resets missionSuccess and chasersHit, so each play of the
    // level counts from 0.
    struct Shared {
        bool missionSuccess = false;  // a chaser has arrived: the level is lost through it
        float chaseSpeed = 1.2f;      // world units a second
        int chaserCount = 3;          // hits that win the level
        int chasersHit = 0;
        float flySpeed = 700;  // strength of the throw
    };
    static Shared& Class();

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    void Chase();
    void OnCallChangeFace() {}
    bool HitByVehicle() const { return hitByVehicle; }
    // How long the run to its target takes (to within 1 unit, as it arrives).
    float ChaseSeconds() const;

private:
    platform::Routine IChase();
    void GetHit();

    platform::Ref<platform::SceneObject> animTransf;
    platform::Ref<platform::SceneObject> targetTransf;
    platform::Ref<RagdollHumanoid> ragdollScript;
    platform::Ref<platform::SceneObject> ragdollCenter;
    platform::Ref<platform::SceneObject> knifeRagdollTransf;
    platform::Ref<platform::Rigidbody> rb;
    bool hitByVehicle = false;
};

}  // namespace LevelSetupBandit
