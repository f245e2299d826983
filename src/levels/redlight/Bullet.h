// A pooled bullet: fired at a runner by player index, it homes on that runner's aim point at
// flyingSpeed, turned along its flight, never past the point. It has no end of its own: the
// runner it is meant for gives it back to the pool on contact; others let it pass.
#pragma once
#include "fx/PoolObject.h"
#include "fx/TrajectoryTrail.h"
#include "platform/loop/Routine.h"

namespace LevelSetupSquidGame {

class Bullet : public PoolObject {
public:
    // The runners know a bullet by this tag on its collider.
    static constexpr const char* kTag = "Bullet";

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Fire(int playerIndex);
    int PlayerIndex() const { return playerIndex_; }

private:
    platform::Routine IFire(int playerIndex);

    float flyingSpeed = 60;
    platform::Ref<TrajectoryTrail> trail;
    platform::Ref<platform::SceneObject> transf;
    int playerIndex_ = -1;
};

}  // namespace LevelSetupSquidGame
