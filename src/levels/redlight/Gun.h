// A guard's gun: shoots the runners the level hands it, in the order they came, at most one
// bullet every two frames.
#pragma once
#include <deque>

#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

namespace LevelSetupSquidGame {

class LevelSetupSquidGame;

class Gun : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void StartLevel();
    const LevelSetupSquidGame* Level() const { return squidGame.Get(); }
    void AddTarget(int targetIndex);
    // Shooting, with nothing waiting: a target given now is shot on the gun's next step.
    bool Free() const { return shootRoutine.IsRunning() && targetIndices.empty(); }
    // Nothing in the game calls it: the guns shoot until the level is replaced.
    void EndLevel();
    const std::deque<int>& TargetIndices() const { return targetIndices; }

private:
    platform::Routine IShootTargets();
    platform::Routine IShootTarget(int targetIndex);

    platform::Ref<platform::SceneObject> bulletStartTransf;
    platform::Ref<LevelSetupSquidGame> squidGame;
    std::deque<int> targetIndices;
    platform::RoutineHandle shootRoutine;
};

}  // namespace LevelSetupSquidGame
