/*
 * Moves a chaser by setting its Rigidbody's velocity frame by frame, until it arrives or the
 * vehicle enters its trigger. Both outcomes go through the Shared record in the run context: the
 * first arrival sets missionSuccess and ends the level as lost, and the hit that brings chasersHit
 * to chaserCount ends it as won. Chase must come first, as it fetches the body that the run and
 * the hit use and clears the shared state.
 */
#include "levels/bandit/SpeedAgentBanditChaser.h"

#include <algorithm>

#include "flow/LevelNeeds.h"
#include "flow/LevelSetup.h"
#include "fx/SoundManager.h"
#include "levels/bandit/SpeedAgentVehicle.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace LevelSetupBandit {

SpeedAgentBanditChaser::Shared& SpeedAgentBanditChaser::Class() {
    return platform::RunContext::Get<Shared>();
}

void SpeedAgentBanditChaser::Bind(platform::FieldBinder& b) {
    b.Field("animTransf", animTransf);
    b.Field("targetTransf", targetTransf);
    b.Field("ragdollScript", ragdollScript);
    b.Field("ragdollCenter", ragdollCenter);
    b.Field("knifeRagdollTransf", knifeRagdollTransf);
}

void SpeedAgentBanditChaser::Validate(const platform::ContentCheck& check) const {
    check.Require(animTransf && targetTransf, "animTransf",
                  "and targetTransf must both be set: the chase runs from one to the other");
    check.Require(ragdollScript && ragdollCenter, "ragdollScript",
                  "and ragdollCenter must both be set: the hit throws the ragdoll about it");
    check.Require(GetComponent<platform::Rigidbody>() != nullptr, "rb",
                  "a chaser needs a Rigidbody on its own object");
    // The vehicle meets its trigger volume.
    LevelNeeds::OwnCollider(check, Owner(), true);
}

float SpeedAgentBanditChaser::ChaseSeconds() const {
    if (!animTransf || !targetTransf) return 0;
    platform::Vec3 d =
        targetTransf->GetTransform().Position() - animTransf->GetTransform().Position();
    d.y = 0;
    return std::max(0.f, d.Length() - 1) / Shared{}.chaseSpeed;
}

void SpeedAgentBanditChaser::Chase() {
    rb = GetComponent<platform::Rigidbody>();
    Shared& shared = Class();
    shared.missionSuccess = false;
    shared.chasersHit = 0;
    StartRoutine(IChase());
}

platform::Routine SpeedAgentBanditChaser::IChase() {
    for (;;) {
        if (!animTransf || !targetTransf) co_return;
        platform::Vec3 d =
            targetTransf->GetTransform().Position() - animTransf->GetTransform().Position();
        // The velocity is set anew each frame from the current positions, so the run follows a
        // target that moves. The height is dropped only afterwards, for the arrival test.
        if (platform::Rigidbody* body = rb.Get())
            body->SetVelocity(d.Normalized() * Class().chaseSpeed);
        d.y = 0;
        if (d.SqrLength() < 1) {
            platform::Trace::Emit("act", {{"agent", Name()}, {"what", "arrived"}});
            Shared& shared = Class();
            // A chaser who arrives later finds the flag set and only leaves a trace: the sound and
            // the loss come once.
            if (!shared.missionSuccess) {
                shared.missionSuccess = true;
                SoundManager::PlayGrabSound();
                if (LevelSetup* level = LevelSetup::Instance()) level->End(false);
            }
            co_return;
        }
        co_await platform::NextFrame();
    }
}

void SpeedAgentBanditChaser::OnTriggerEnter(platform::Collider& other) {
    if (other.Owner().CompareTag(VehicleTag)) GetHit();
}

void SpeedAgentBanditChaser::GetHit() {
    // Without this a second contact with the car would count the same chaser twice towards the
    // win.
    if (hitByVehicle) return;
    // The run must end before the body is destroyed below, as IChase sets its velocity every
    // frame.
    StopAllRoutines();
    SoundManager::PlayManDeadSound();
    SoundManager::PlayHitSound();
    Shared& shared = Class();
    // With flySpeed 700 the throw is 700 up and 350 to the right, with a torque of 2100 passed
    // along below.
    const platform::Vec3 force =
        platform::Vec3::Up() * shared.flySpeed + platform::Vec3::Right() * shared.flySpeed * 0.5f;
    RagdollHumanoid* ragdoll = ragdollScript.Get();
    if (ragdoll) ragdoll->SwitchToRagdoll();
    if (platform::Rigidbody* body = rb.Get()) GetWorld().Destroy(*body);
    if (auto* box = GetComponent<platform::BoxCollider>()) GetWorld().Destroy(*box);
    if (ragdoll && ragdollCenter)
        ragdoll->AddForceWithTorqueZ(force, shared.flySpeed * 3,
                                     ragdollCenter->GetTransform().Position().y);
    if (platform::SceneObject* knife = knifeRagdollTransf.Get())
        knife->GetTransform().SetParent(&GetTransform(), true);
    hitByVehicle = true;
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "hit"}});
    // Equality makes the win fire once: the third hit gives 3 == 3, while a fourth in a level with
    // more chasers gives 4 and passes by.
    if (++shared.chasersHit == shared.chaserCount)
        if (LevelSetup* level = LevelSetup::Instance()) level->End(true);
}

}  // namespace LevelSetupBandit
