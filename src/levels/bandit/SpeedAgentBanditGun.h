// The gunman: fires the level's one bullet from his muzzle at his aim point, and cries once
// the knife bandit behind the girl has been shot instead of her.
#pragma once
#include "flow/SpeedAgent.h"
#include "levels/bandit/SpeedAgentBullet.h"
#include "platform/render/ParticleSystem.h"

namespace LevelSetupBandit {

class SpeedAgentBanditGun : public SpeedAgent {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void Shoot();
    void Cry();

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
