/*
 * Gives a bystander a randomly picked scared animation when first enabled, and a cheer towards the
 * camera on victory.
 */
#include "levels/oldman/Extra.h"

#include "aiming/Player.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Random.h"

namespace LevelSetupOldMan {

void Extra::Bind(platform::FieldBinder& b) { b.Field("anim", anim); }

void Extra::OnEnable() {
    // Enabling him again keeps the animation picked the first time.
    if (setUp_) return;
    setUp_ = true;
    PlayRandomScaredAnim();
}

void Extra::PlayRandomScaredAnim() {
    if (platform::Animator* a = anim.Get())
        a->Play("Horror0" + std::to_string(platform::Random::Range(1, 5)));
}

void Extra::Celebrate() {
    Player::TurnToCamera(Owner());
    if (platform::Animator* a = anim.Get()) a->Play("Celebrate");
}

}  // namespace LevelSetupOldMan
