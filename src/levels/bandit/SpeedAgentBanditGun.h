// The gunman: fires the level's one bullet from his muzzle at his aim point, and cries once
// the knife bandit behind the girl has been shot instead of her.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "levels/bandit/SpeedAgentBullet.h"
#include "platform/render/ParticleSystem.h"

namespace LevelSetupBandit {

class SpeedAgentBanditGun : public SpeedAgent {
public:
    // The animator states he plays.
    static constexpr const char* kShoot = "Shoot";
    static constexpr const char* kCry = "Cry";
    static constexpr std::array kStates{kShoot, kCry};

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void Shoot();
    void Cry();
    SpeedAgentBullet* Bullet() const { return bullet.Get(); }
    // How long his bullet, at speed 1, takes to pass a point (measured along its line).
    float FlightSecondsTo(platform::Vec3 point) const;

private:
    platform::Ref<platform::SceneObject> bulletStartTransf;
    platform::Ref<platform::SceneObject> bulletEndTransf;
    platform::Ref<SpeedAgentBullet> bullet;
    platform::Ref<platform::ParticleSystem> shootParticle;
    platform::Ref<platform::SceneObject> faceAngryObj;
    platform::Ref<platform::SceneObject> faceCryObj;
    float rotYEnd = 0;
};

}  // namespace LevelSetupBandit
