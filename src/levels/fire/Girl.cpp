/*
 * Lets the girl fall frame by frame until her trigger volume meets something with a known tag,
 * then ends the level once. OnTriggerEnter turns the tag into victory or loss, and EndLevel stops
 * the fall and reports to the level. On a loss she becomes a ragdoll here; on a victory Celebrate
 * glides her to the centre of the team's run.
 */
#include "levels/fire/Girl.h"

#include <algorithm>

#include "flow/LevelNeeds.h"
#include "flow/LevelSetup.h"
#include "fx/Glide.h"
#include "fx/SoundManager.h"
#include "levels/fire/FireFighter.h"
#include "levels/fire/FireFighterTeam.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace LevelSetupFire {

void Girl::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("ragdollScript", ragdollScript);
    b.Field("fallSpeed", fallSpeed);
    b.Field("posYEnd", posYEnd);
    b.Field("fireFightTeam", fireFightTeam);
}

void Girl::Validate(const platform::ContentCheck& check) const {
    // At zero or less she would hang in the air, or rise, and the level would never end.
    check.InRange("fallSpeed", fallSpeed, 0.1f, 100.f);
    check.Finite("posYEnd", posYEnd);
    LevelNeeds::States(check, "anim", anim.Get(), std::array{kCelebrate});
    // What she lands on meets her trigger volume.
    LevelNeeds::OwnCollider(check, Owner(), true);
}

float Girl::FallSecondsTo(float y) const {
    // A height above her counts as no fall at all. From 12 down to 0 at fallSpeed 3 the answer is
    // 4 seconds.
    return std::max(0.f, GetTransform().Position().y - y) / fallSpeed;
}

void Girl::StartFalling() { StartRoutine(IFall()); }

platform::Routine Girl::IFall() {
    transf = &Owner();
    for (;;) {
        platform::Transform& node = transf->GetTransform();
        // Speed() is read anew each frame, so a change of her speed factor acts from the next step
        // on. The loop has no end of its own: EndLevel stops it.
        node.SetPosition(node.Position() +
                         platform::Vec3{0, -1, 0} *
                             (fallSpeed * Speed() * GetWorld().GetTime().deltaTime));
        co_await platform::NextFrame();
    }
}

void Girl::OnTriggerEnter(platform::Collider& other) {
    if (levelEnded) return;
    platform::SceneObject& hit = other.Owner();
    if (hit.CompareTag(kGroundTag)) {
        SoundManager::PlayLandingSound();
        EndLevel(false);
    } else if (hit.CompareTag(kFireFighterTag)) {
        // He is hit before the level ends, so that he already counts as dead when the team mourns.
        if (auto* fireFighter = hit.GetComponent<FireFighter>()) fireFighter->GetHit();
        EndLevel(false);
    } else if (hit.CompareTag(kMatressTag)) {
        SoundManager::PlayCatchSound();
        EndLevel(true);
    }
}

void Girl::EndLevel(bool victory) {
    levelEnded = true;
    // The fall must stop before the level is told: Celebrate starts a glide on this same object,
    // and stopping the routines after that would cut it off.
    StopAllRoutines();
    if (LevelSetup* level = LevelSetup::Instance()) level->End(victory);
    if (victory) return;
    SoundManager::PlayGirlDeadSound();
    if (RagdollHumanoid* ragdoll = ragdollScript.Get()) ragdoll->SwitchToRagdoll();
}

void Girl::Celebrate() {
    platform::Vec3 to = GetTransform().Position();
    if (FireFighterTeam* t = fireFightTeam.Get()) to = t->CentreOfTheRun();
    // Only x and z come from the team; the height is her own posYEnd. Without a team she goes
    // straight down to it.
    to.y = posYEnd;
    if (platform::Animator* a = anim.Get()) a->Play(kCelebrate);
    // Down onto the mattress and back with it, never a jump.
    StartRoutine(Glide(GetTransform(), to, FireFighterTeam::kGlideSpeed));
}

}  // namespace LevelSetupFire
