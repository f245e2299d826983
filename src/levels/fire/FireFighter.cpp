/*
 * Plays one firefighter's part in the level: a run animation in either direction, a turn to the
 * player with another face, or a fall as a ragdoll. References are looked up at each use and
 * passed over when empty. GetHit sets the flag that Mourn tests, so a hit has to be reported
 * before the team is told to mourn.
 */
#include "levels/fire/FireFighter.h"

#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace LevelSetupFire {

void FireFighter::Bind(platform::FieldBinder& b) {
    b.Field("anim", anim);
    b.Field("faceHappy", faceHappy);
    b.Field("faceCry", faceCry);
    b.Field("faceScared", faceScared);
    b.Field("ragdollScript", ragdollScript);
    b.Field("rig", rig);
}

void FireFighter::Validate(const platform::ContentCheck& check) const {
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
}

void FireFighter::Celebrate() {
    // With the rig's weight at zero the arms follow the cheering animation instead of the
    // mattress.
    StopIK();
    TurnAround(kCelebrate, faceHappy.Get());
}

void FireFighter::Mourn() {
    // After GetHit his ragdoll has taken over, so he must be neither turned nor given the crying
    // state.
    if (dead) return;
    TurnAround(kCry, faceCry.Get());
}

void FireFighter::TurnAround(const std::string& state, platform::SceneObject* face) {
    GetTransform().SetLocalEulerAngles({0, 180, 0});
    if (platform::Animator* a = anim.Get()) a->Play(state);
    if (platform::SceneObject* scared = faceScared.Get()) scared->SetActive(false);
    if (face) face->SetActive(true);
}

void FireFighter::GetHit() {
    SoundManager::PlayManDeadSound();
    SoundManager::PlayHitSound();
    dead = true;
    // His own body and box would stand in the way of his ragdoll.
    if (auto* body = GetComponent<platform::Rigidbody>()) GetWorld().Destroy(*body);
    if (auto* box = GetComponent<platform::BoxCollider>()) GetWorld().Destroy(*box);
    if (RagdollHumanoid* ragdoll = ragdollScript.Get()) ragdoll->SwitchToRagdoll();
}

void FireFighter::PlayRunAnim(bool forward) {
    if (platform::Animator* a = anim.Get()) a->Play(forward ? kRunForward : kRunBackward);
}

void FireFighter::StopIK() {
    if (platform::ArmRig* r = rig.Get()) r->weight = 0;
}

}  // namespace LevelSetupFire
