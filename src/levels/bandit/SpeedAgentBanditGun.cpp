/*
 * Starts the bullet on its line and shows the gunman's part through animator states, face objects
 * and a muzzle flash. The level's set-up calls Shoot in the first stage and Cry when the second
 * begins; FlightSecondsTo serves its validation only.
 */
#include "levels/bandit/SpeedAgentBanditGun.h"

#include <cmath>

#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/io/Trace.h"

namespace LevelSetupBandit {

void SpeedAgentBanditGun::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("bulletStartTransf", bulletStartTransf);
    b.Field("bulletEndTransf", bulletEndTransf);
    b.Field("bullet", bullet);
    b.Field("shootParticle", shootParticle);
    b.Field("faceAngryObj", faceAngryObj);
    b.Field("faceCryObj", faceCryObj);
    b.Field("rotYEnd", rotYEnd);
}

void SpeedAgentBanditGun::Validate(const platform::ContentCheck& check) const {
    check.Require(bulletStartTransf && bulletEndTransf, "bulletStartTransf",
                  "and bulletEndTransf must both be set: they give the bullet's line");
    check.Require(bullet.Get() != nullptr, "bullet", "the gunman needs his bullet");
    check.InRange("rotYEnd", rotYEnd, -360, 360);
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
}

// Projects the point onto the level line from muzzle to aim point, so height and sideways offset
// do not count. With the aim point 10 units along x, a point at (6, 1, 3) from the muzzle gives 60
// / 10 = 6 units, or 0.6 s at flyingSpeed 10. A line without flat length gives 0, which avoids a
// division by zero.
float SpeedAgentBanditGun::FlightSecondsTo(platform::Vec3 point) const {
    if (!bulletStartTransf || !bulletEndTransf || !bullet) return 0;
    const platform::Vec3 p0 = bulletStartTransf->GetTransform().Position();
    platform::Vec3 line = bulletEndTransf->GetTransform().Position() - p0;
    line.y = 0;  // the bullet flies level
    const float length = line.Length();
    if (length <= 0) return 0;
    return std::abs(platform::Vec3::Dot(point - p0, line) / length) / bullet->FlyingSpeed();
}

void SpeedAgentBanditGun::Shoot() {
    SoundManager::PlayGunshotSound();
    if (platform::Animator* a = anim.Get()) a->Play(kShoot);
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "shoot"}});
    SpeedAgentBullet* shot = bullet.Get();
    if (shot && bulletStartTransf && bulletEndTransf) {
        // The bullet's object is switched on before Fire starts the flight routine on it; Hide
        // switches it off again.
        shot->Owner().SetActive(true);
        shot->Fire(bulletStartTransf->GetTransform().Position(),
                   bulletEndTransf->GetTransform().Position());
    }
    if (platform::ParticleSystem* flash = shootParticle.Get()) flash->Play();
}

void SpeedAgentBanditGun::Cry() {
    platform::Vec3 e = GetTransform().EulerAngles();
    // Only the turn about y changes; the tilt he had is kept.
    GetTransform().SetEulerAngles({e.x, rotYEnd, e.z});
    if (platform::SceneObject* face = faceAngryObj.Get()) face->SetActive(false);
    if (platform::SceneObject* face = faceCryObj.Get()) face->SetActive(true);
    if (platform::Animator* a = anim.Get()) a->Play(kCry);
}

}  // namespace LevelSetupBandit
