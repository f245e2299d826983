#include "levels/bandit/SpeedAgentBullet.h"

#include "aiming/SpeedMaster.h"
#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"

namespace LevelSetupBandit {

void SpeedAgentBullet::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("flyingSpeed", flyingSpeed);
}

void SpeedAgentBullet::Validate(const platform::ContentCheck& check) const {
    // The flight time is the distance over this speed.
    check.InRange("flyingSpeed", flyingSpeed, 0.1f, 1000.f);
    // The girl and the knife bandit know it by the tag of its collider.
    LevelNeeds::OwnCollider(check, Owner(), false, BulletTag);
}

void SpeedAgentBullet::Fire(platform::Vec3 startPosition, platform::Vec3 destination) {
    StartRoutine(IFire(startPosition, destination));
}

platform::Routine SpeedAgentBullet::IFire(platform::Vec3 p0, platform::Vec3 p1) {
    transf = &Owner();
    p1.y = p0.y;
    const float T = platform::Vec3::Distance(p0, p1) / flyingSpeed;
    if (T <= 0) {
        platform::LogContentFault(*this, "bulletEndTransf", "lies on the muzzle: no direction");
        co_return;
    }
    SoundManager::ToggleBulletSound(true);
    // Not clamped: past the aim point the bullet flies on along the same line.
    for (float t = 0;;) {
        t += GetWorld().GetTime().deltaTime * Speed();
        transf->GetTransform().SetPosition(p0 + (p1 - p0) * (t / T));
        co_await platform::NextFrame();
    }
}

void SpeedAgentBullet::OnDisable() { SoundManager::ToggleBulletSound(false); }

void SpeedAgentBullet::Hide() {
    StopAllRoutines();
    Owner().SetActive(false);
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "hidden"}});
    SpeedMaster* master = SpeedMaster::Instance();
    // Released only when this bullet holds the lock, so a lock on another agent survives.
    if (master && master->LockedAgent() == this) master->ReleaseTarget();
}

}  // namespace LevelSetupBandit
