/*
 * Starts a randomly chosen cheering animation when the spectator is first enabled; a flag keeps
 * later enables from drawing again.
 */
#include "levels/running/Spectator.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Random.h"

namespace LevelSetupRunning {

void Spectator::Bind(platform::FieldBinder& b) { b.Field("anim", anim); }

void Spectator::Validate(const platform::ContentCheck& check) const {
    // Must come first, since the loop below dereferences the animator.
    check.Require(anim.Get() != nullptr, "anim", "a spectator needs an animator");
    for (int i = 1; i <= kStates; ++i)
        check.Require(anim->HasState(StateName(i)), "anim",
                      "the animator has no state '" + StateName(i) + "'");
}

void Spectator::OnEnable() {
    // Only the first time: a spectator shown again keeps cheering as it did.
    if (setUp_) return;
    setUp_ = true;
    PlayRandomAnim();
}

void Spectator::PlayRandomAnim() {
    // The bounds are written out rather than taken from kStates, so a change in the number of
    // states must be made here too.
    if (platform::Animator* a = anim.Get()) a->Play(StateName(platform::Random::Range(1, 5)));
}

}  // namespace LevelSetupRunning
