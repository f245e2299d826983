// The two firefighters and the mattress between them: the team waits at the centre of its run
// until the level starts, then runs from side to side about it, whatever the girl's speed.
#pragma once
#include "levels/fire/FireFighter.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

namespace LevelSetupFire {

class FireFighterTeam : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    // Started with her fall, so that where the mattress is when she lands depends only on
    // what the player does, never on when the level was started.
    void StartMovingAround();
    // Metres a second at which the team, and the girl it caught, go back to the centre.
    static constexpr float kGlideSpeed = 3;

    // The run ends: both cheer as the team goes back to the centre, where the mattress goes.
    void Celebrate();
    // The run ends where the team is, both cry (unless hit) and the mattress goes.
    void Mourn();
    float CenterX() const { return centerX; }
    // Where the team stands at the centre of its run.
    platform::Vec3 CentreOfTheRun() const;

private:
    platform::Routine IMoveAround();
    platform::Routine IBackToTheCentre();

    float radius = 3;
    float T = 4;
    platform::Ref<platform::SceneObject> matressObj;
    platform::Ref<FireFighter> unit0;
    platform::Ref<FireFighter> unit1;
    float centerX = 0;
};

}  // namespace LevelSetupFire
