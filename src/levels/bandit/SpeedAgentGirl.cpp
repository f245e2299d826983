/*
 * Plays the girl's part as two timed routines, the dodge and the celebration, which the bullet's
 * hit or a lost chase can cut short. Two flags tie them together: dead keeps her from jumping
 * after a hit, and animContinued keeps the end of the dodge from freezing a celebration already
 * under way. Her own transform and that of her animated figure are set separately.
 */
#include "levels/bandit/SpeedAgentGirl.h"

#include "flow/LevelNeeds.h"
#include "flow/LevelSetup.h"
#include "fx/SoundManager.h"
#include "levels/bandit/LevelSetupBandit.h"
#include "levels/bandit/SpeedAgentBullet.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"
#include "platform/physics/Collider.h"

namespace LevelSetupBandit {

void SpeedAgentGirl::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("rotYBeforeJump", rotYBeforeJump);
    b.Field("rotYEnd", rotYEnd);
    b.Field("posXEnd", posXEnd);
    b.Field("posZEnd", posZEnd);
    b.Field("posY", posY);
    b.Field("scaredFaceObj", scaredFaceObj);
    b.Field("happyFaceObj", happyFaceObj);
    b.Field("helpParticle", helpParticle);
}

void SpeedAgentGirl::Validate(const platform::ContentCheck& check) const {
    for (auto [field, value] : {std::pair{"rotYBeforeJump", rotYBeforeJump}, {"rotYEnd", rotYEnd}})
        check.InRange(field, value, -360, 360);
    for (auto [field, value] :
         {std::pair{"posXEnd", posXEnd}, {"posZEnd", posZEnd}, {"posY", posY}})
        check.Finite(field, value);
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
    // The bullet meets her trigger volume.
    LevelNeeds::OwnCollider(check, Owner(), true);
}

platform::Transform* SpeedAgentGirl::AnimNode() const {
    return anim ? &anim->GetTransform() : nullptr;
}

void SpeedAgentGirl::Dodge(float delay) {
    if (platform::ParticleSystem* help = helpParticle.Get()) help->Stop();
    dodgingCor = StartRoutine(IDodge(delay));
}

// Only the countdown runs on her own time: at speed factor 2 the 2.3 s pass in 1.15 s, at 0.5 in
// 4.6 s. The factor is read each frame, so a change counts from then on.
platform::Routine SpeedAgentGirl::IDodge(float delay) {
    for (float t = 0; t < delay;) {
        t += GetWorld().GetTime().deltaTime * Speed();
        co_await platform::NextFrame();
    }
    if (dead) co_return;
    GetTransform().SetLocalRotation(platform::Quat::Identity());
    if (platform::Transform* node = AnimNode())
        node->SetLocalRotation(platform::Quat::Euler(0, rotYBeforeJump, 0));
    co_await platform::WaitSeconds(0.1);
    if (platform::Animator* a = anim.Get()) a->Play(kDodge);
    SoundManager::PlayDodgeSound();
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "dodge"}});
    co_await platform::WaitSeconds(4.1);
    // About 4.2 s after the countdown the pose is frozen, unless Celebrate has set the animator
    // going again in the meantime.
    if (!animContinued) StopAnim();
}

void SpeedAgentGirl::StopAnim() {
    if (platform::Animator* a = anim.Get()) a->SetSpeed(0);
}

void SpeedAgentGirl::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().CompareTag(BulletTag)) return;
    SoundManager::PlayBulletHitSound();
    SoundManager::PlayGirlDeadSound();
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "hit"}});
    if (auto* bullet = other.Owner().GetComponent<SpeedAgentBullet>())
        bullet->Hide();
    else
        platform::LogContentFault(other, "tag", "a bullet's collider without SpeedAgentBullet");
    // The handle differs from an empty one as soon as Dodge has been called, even after the
    // routine has ended, so a hit late in the dodge still plays Die.
    if (dodgingCor != platform::RoutineHandle())
        if (platform::Animator* a = anim.Get()) a->Play(kDie);
    dead = true;
    // Hit in the moment before she jumps, she must not jump once dead.
    StopRoutine(dodgingCor);
    // The dead flag must be set before this call, because the set-up's EndLevel asks Dead() to
    // decide whether she shows fear.
    if (LevelSetup* level = LevelSetup::Instance()) level->End(false);
}

void SpeedAgentGirl::Celebrate() { StartRoutine(IContinueAnim()); }

void SpeedAgentGirl::Fear() {
    // A celebration still waiting would otherwise play Celebrate over Panic, and a dodge still
    // running could freeze the figure.
    StopAllRoutines();
    if (platform::SceneObject* face = happyFaceObj.Get()) face->SetActive(false);
    if (platform::SceneObject* face = scaredFaceObj.Get()) face->SetActive(true);
    if (platform::Animator* a = anim.Get()) {
        // StopAnim may have left the animator at speed 0, in which Panic would not move.
        a->SetSpeed(1);
        a->Play(kPanic);
    }
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "fear"}});
}

platform::Routine SpeedAgentGirl::IContinueAnim() {
    if (platform::Animator* a = anim.Get()) a->SetSpeed(1);
    // Set before the first wait, so that a dodge ending during the celebration sees it. Celebrate
    // itself plays 2.6 s after the start, just after she has been put in place.
    animContinued = true;
    if (platform::SceneObject* face = scaredFaceObj.Get()) face->SetActive(false);
    if (platform::SceneObject* face = happyFaceObj.Get()) face->SetActive(true);
    co_await platform::WaitSeconds(2.55);
    SetRotForCelebration();
    co_await platform::WaitSeconds(0.05);
    if (platform::Animator* a = anim.Get()) a->Play(kCelebrate);
}

// Her own node goes back to x and z 0 with its height kept, and the figure takes its place and
// turn from the content. Resetting both keeps what the dodge did to either from shifting the final
// pose.
void SpeedAgentGirl::SetRotForCelebration() {
    platform::Transform& own = GetTransform();
    own.SetLocalPosition({0, own.LocalPosition().y, 0});
    own.SetLocalRotation(platform::Quat::Identity());
    if (platform::Transform* node = AnimNode()) {
        node->SetLocalPosition({posXEnd, posY, posZEnd});
        node->SetLocalRotation(platform::Quat::Euler(0, rotYEnd, 0));
    }
}

}  // namespace LevelSetupBandit
