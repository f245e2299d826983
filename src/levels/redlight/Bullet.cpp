/*
 * Flies a pooled bullet at one runner. Fire starts a routine that asks the current level for the
 * aim point behind the player index, then moves the bullet one step a frame. The index is stored
 * before the flight begins, because the runner compares it with his own on contact.
 */
#include "levels/redlight/Bullet.h"

#include "flow/LevelNeeds.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"

namespace LevelSetupSquidGame {

void Bullet::Bind(platform::FieldBinder& b) {
    b.Field("flyingSpeed", flyingSpeed);
    b.Field("trail", trail);
}

void Bullet::Validate(const platform::ContentCheck& check) const {
    // A bullet that does not fly would never reach its runner.
    check.InRange("flyingSpeed", flyingSpeed, 0.1f, 1000.f);
    LevelNeeds::OwnCollider(check, Owner(), false, kTag);
}

void Bullet::Fire(int playerIndex) { StartRoutine(IFire(playerIndex)); }

platform::Routine Bullet::IFire(int playerIndex) {
    playerIndex_ = playerIndex;
    transf = &Owner();
    LevelSetupSquidGame* level = LevelSetupSquidGame::Current();
    platform::Ref<platform::SceneObject> target = level ? level->GunAimOf(playerIndex) : nullptr;
    if (!target) {
        // No runner has this index (or it has gone): nothing to fly at, back to the pool.
        platform::LogContentFault(
            *this, "PlayerIndex",
            "names no runner with an aim point: " + std::to_string(playerIndex));
        Inactive();
        co_return;
    }
    platform::Transform& self = GetTransform();
    for (;;) {
        // Looked up anew each frame, as the aim point may go while the bullet is in flight.
        platform::SceneObject* aim = target.Get();
        if (!aim) {
            Inactive();
            co_return;
        }
        platform::Vec3 c = self.Position();
        platform::Vec3 t = aim->GetTransform().Position();
        // On the point itself there is no direction to turn to. At 60 units a second a 0.02 s
        // frame covers 1.2 units; from nearer than that the bullet lands on the point and stays
        // with it.
        if (t != c) self.LookAt(t);
        self.SetPosition(
            platform::Vec3::MoveTowards(c, t, flyingSpeed * GetWorld().GetTime().deltaTime));
        co_await platform::NextFrame();
    }
}

}  // namespace LevelSetupSquidGame
