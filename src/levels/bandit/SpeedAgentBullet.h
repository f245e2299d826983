// The gunman's one bullet: flies level at the muzzle's height along the line to the aim point
// and on past it, at flyingSpeed times its speed factor, until what it hits hides it.
#pragma once
#include "flow/SpeedAgent.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"

namespace LevelSetupBandit {

// The tag of the bullet's collider, by which what it enters knows it.
inline constexpr const char* BulletTag = "LevelBanditBullet";

class SpeedAgentBullet : public SpeedAgent {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void Fire(platform::Vec3 startPosition, platform::Vec3 destination);
    float FlyingSpeed() const { return flyingSpeed; }
    // Ends the flight and gives the player's lock back if the bullet held it.
    void Hide();
    // Hidden, or gone with its level: its flight is no longer heard.
    void OnDisable() override;

private:
    platform::Routine IFire(platform::Vec3 p0, platform::Vec3 p1);

    float flyingSpeed = 10;
    platform::Ref<platform::SceneObject> transf;
};

}  // namespace LevelSetupBandit
