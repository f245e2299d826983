// The two firefighters and the mattress between them: the team runs from side to side about
// the centre of its run, whatever the girl's speed, from the moment the level is shown.
#pragma once
#include "levels/fire/FireFighter.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

namespace LevelSetupFire {

class FireFighterTeam : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;

    void StartMovingAround();
    // The run ends at the centre, the mattress goes and both cheer.
    void Celebrate();
    // The run ends where the team is, both cry (unless hit) and the mattress goes.
    void Mourn();
    float CenterX() const { return centerX; }

private:
    platform::Routine IMoveAround();

    float radius = 3;
    float T = 4;
    platform::Ref<platform::SceneObject> matressObj;
    platform::Ref<FireFighter> unit0;
    platform::Ref<FireFighter> unit1;
    float centerX = 0;
    bool setUp_ = false;
};

}  // namespace LevelSetupFire
