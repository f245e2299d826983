/*
 * Gives a bystander one random scared animation when first enabled and, if told to celebrate,
 * turns him to the camera and plays the cheer.
 */
#include "levels/oldman/Extra.h"

#include "aiming/Player.h"
#include "flow/LevelNeeds.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Random.h"

namespace LevelSetupOldMan {

void Extra::Bind(platform::FieldBinder& b) { b.Field("anim", anim); }

void Extra::Validate(const platform::ContentCheck& check) const {
    LevelNeeds::States(check, "anim", anim.Get(), kHorrorStates);
    LevelNeeds::States(check, "anim", anim.Get(), std::array{kCelebrate});
}

void Extra::OnEnable() {
    // Being enabled again must not draw another animation.
    if (setUp_) return;
    setUp_ = true;
    PlayRandomScaredAnim();
}

void Extra::PlayRandomScaredAnim() {
    // The draw counts from 1 and the array from 0: a 3 gives index 2, "Horror03". The bounds of
    // the draw must match the four entries of kHorrorStates.
    if (platform::Animator* a = anim.Get())
        a->Play(kHorrorStates[static_cast<std::size_t>(platform::Random::Range(1, 5) - 1)]);
}

void Extra::Celebrate() {
    Player::TurnToCamera(Owner());
    if (platform::Animator* a = anim.Get()) a->Play(kCelebrate);
}

}  // namespace LevelSetupOldMan
