/*
 * Moves the main character along his local Z and settles how his run ends. IRun advances him each
 * frame until he is over the line unmarked, then records the win and ends the level. GetMarked,
 * called by the level, keeps that loop from finishing, which leaves the bullet: OnTriggerEnter
 * recognises the one meant for him, and Die stops the run and reports the loss.
 */
#include "levels/redlight/MainCharacter.h"

#include <algorithm>

#include "flow/LevelNeeds.h"
#include "levels/redlight/Bullet.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace LevelSetupSquidGame {

void MainCharacter::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("runningSpeed", runningSpeed);
    b.Field("transf", transf);
    b.Field("gunAimTransf", gunAimTransf);
    b.Field("markObj", markObj);
    b.Field("levelSetupSquidGame", levelSetupSquidGame);
}

void MainCharacter::Validate(const platform::ContentCheck& check) const {
    // At zero he would never reach the line, whatever the player does; faster than a sprinter
    // he would reach it before the robot first looks.
    check.InRange("runningSpeed", runningSpeed, 0.1f, 10.f);
    check.Require(transf && gunAimTransf, "transf",
                  "and gunAimTransf must both be set: he runs, and bullets aim at him");
    check.Require(levelSetupSquidGame.Get() != nullptr, "levelSetupSquidGame",
                  "his win and his death end this set-up's level");
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
    // Bullets meet his trigger volume.
    LevelNeeds::OwnCollider(check, Owner(), true);
}

// A start at or past the line gives 0. From z -10 to a line at 30 with runningSpeed 4 it is 40 / 4
// = 10 seconds.
float MainCharacter::RunSeconds(float finishZ) const {
    return transf ? std::max(0.f, finishZ - transf->GetTransform().LocalPosition().z) / runningSpeed
                  : 0;
}

void MainCharacter::StartRunning() { StartRoutine(IRun()); }

platform::Routine MainCharacter::IRun() {
    if (platform::Animator* a = anim.Get()) a->Play(kRun);
    LevelSetupSquidGame* level = levelSetupSquidGame.Get();
    if (!transf || !level) co_return;
    // The starting x and y are written back with every step, so he keeps to a straight lane. The
    // starting z also bounds the wall limit: a start beyond the wall is not pulled back.
    const platform::Vec3 kept = transf->GetTransform().LocalPosition();
    float z = kept.z;
    while (z < level->FinishZ() || marked) {
        // Marked, he runs on past the line until shot, but not through the hall's back wall.
        z = std::min(z + runningSpeed * Speed() * GetWorld().GetTime().deltaTime,
                     std::max(level->HallEndZ(), kept.z));
        transf->GetTransform().SetLocalPosition({kept.x, kept.y, z});
        co_await platform::NextFrame();
        // The object or the level may have gone during the wait, so both are looked up again
        // before use.
        if (!transf || !(level = levelSetupSquidGame.Get())) co_return;
    }
    // Set before the level ends, so that a time limit running out afterwards finds him a winner
    // and does not mark him.
    level->SetMCWon(true);
    transf->GetTransform().SetEulerAngles({0, 180, 0});
    if (platform::Animator* a = anim.Get()) a->Play(kDance);
    level->End(true);
}

void MainCharacter::GetMarked() {
    marked = true;
    if (platform::SceneObject* mark = markObj.Get()) mark->SetActive(true);
}

void MainCharacter::Die() {
    if (platform::SceneObject* mark = markObj.Get()) mark->SetActive(false);
    dead = true;
    // Ends IRun, which would otherwise keep sliding the fallen body towards the back wall.
    StopAllRoutines();
    if (platform::Animator* a = anim.Get()) a->Play(kFall);
    LevelSetupSquidGame* level = levelSetupSquidGame.Get();
    if (!level) return;
    if (transf) level->GenerateBloodParticle(transf->GetTransform().Position());
    level->End(false);
}

void MainCharacter::OnTriggerEnter(platform::Collider& other) {
    if (dead || !other.Owner().CompareTag(Bullet::kTag)) return;
    auto* bullet = other.Owner().GetComponent<Bullet>();
    // Bullets for the extras can cross his trigger too; those fly on untouched.
    if (!bullet || bullet->PlayerIndex() != PlayerIndex) return;
    Die();
    bullet->Inactive();
}

}  // namespace LevelSetupSquidGame
