// The laser gun in the player's hand: while the user may aim it points at whatever lies under
// the centre of the main camera's view; it makes the slow-down or speed-up beam from its
// muzzle and lets it fade when the button is let go.
#pragma once
#include <vector>

#include "aiming/LaserBeam.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"

class LaserGun : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    // A gun needs its muzzle and both beam templates, each with a LaserBeam on its root.
    void Validate(const platform::ContentCheck& check) const override;
    void Update() override;

    void SlowDown();
    void SpeedUp();
    // Only while a beam is shown.
    void Release();

    // The beam made last; it may be fading.
    LaserBeam* Beam() const { return beam.Get(); }

private:
    void Fire(std::size_t templateIndex);
    void RotateToTargetDirection(const platform::Vec3& destination);

    platform::Ref<platform::SceneObject> firePoint;
    float MaxLength = 0;
    // 0: the slow-down beam, 1: the speed-up beam.
    std::vector<platform::AssetRef<platform::Prefab>> beamTemplates;
    platform::Ref<LaserBeam> beam;
};
