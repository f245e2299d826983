/*
 * Turns a queue of player indices into bullets, one after another. StartLevel empties the queue
 * and starts the shooting loop, and AddTarget appends to it. The loop waits for each shot's own
 * routine to end before it looks at the queue again.
 */
#include "levels/redlight/Gun.h"

#include "fx/SoundManager.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"

namespace LevelSetupSquidGame {

void Gun::Bind(platform::FieldBinder& b) {
    b.Field("bulletStartTransf", bulletStartTransf);
    b.Field("squidGame", squidGame);
}

void Gun::Validate(const platform::ContentCheck& check) const {
    check.Require(squidGame && bulletStartTransf, "squidGame",
                  "and bulletStartTransf must both be set: the level hands out the bullets, "
                  "the muzzle fires them");
}

void Gun::StartLevel() {
    targetIndices.clear();
    shootRoutine = StartRoutine(IShootTargets());
}

void Gun::AddTarget(int targetIndex) { targetIndices.push_back(targetIndex); }

void Gun::EndLevel() { StopAllRoutines(); }

platform::Routine Gun::IShootTargets() {
    for (;;) {
        if (!targetIndices.empty()) {
            int index = targetIndices.front();
            // Taken out before the shot, so a gun busy with its last target already counts as
            // free.
            targetIndices.pop_front();
            co_await StartRoutine(IShootTarget(index));
        }
        // This wait comes on top of the one inside IShootTarget, hence two frames to a shot.
        co_await platform::NextFrame();
    }
}

platform::Routine Gun::IShootTarget(int targetIndex) {
    SoundManager::PlayGunshotSound();
    LevelSetupSquidGame* level = squidGame.Get();
    if (Bullet* bullet = level ? level->GetBullet() : nullptr) {
        // Placed at the muzzle before Fire, since the flight starts from wherever the bullet is.
        if (platform::SceneObject* muzzle = bulletStartTransf.Get())
            bullet->GetTransform().SetPosition(muzzle->GetTransform().Position());
        bullet->Fire(targetIndex);
    }
    co_await platform::NextFrame();
}

}  // namespace LevelSetupSquidGame
