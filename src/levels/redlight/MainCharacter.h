// The main character: the level's speed agent. He runs at runningSpeed x his speed factor; he
// wins on reaching the finish line unmarked, and a bullet meant for him (player index 456) kills
// him. A marked main character runs on, past the line too, until his bullet comes.
#pragma once
#include <array>

#include "flow/SpeedAgent.h"
#include "platform/loop/Routine.h"

namespace LevelSetupSquidGame {

class LevelSetupSquidGame;

class MainCharacter : public SpeedAgent {
public:
    static constexpr int PlayerIndex = 456;
    // The animator states he plays.
    static constexpr const char* kRun = "Run";
    static constexpr const char* kDance = "Dance";
    static constexpr const char* kFall = "Fall";
    static constexpr std::array kStates{kRun, kDance, kFall};

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    void StartRunning();
    void GetMarked();
    void Die();

    platform::SceneObject* Transf() const { return transf.Get(); }
    platform::SceneObject* GunAimTransf() const { return gunAimTransf.Get(); }
    bool Marked() const { return marked; }
    bool Dead() const { return dead; }
    const LevelSetupSquidGame* Level() const { return levelSetupSquidGame.Get(); }
    // How long his run to the finish line (a local Z) takes at speed 1.
    float RunSeconds(float finishZ) const;

private:
    platform::Routine IRun();

    float runningSpeed = 1;
    platform::Ref<platform::SceneObject> transf;
    platform::Ref<platform::SceneObject> gunAimTransf;
    platform::Ref<platform::SceneObject> markObj;
    platform::Ref<LevelSetupSquidGame> levelSetupSquidGame;
    bool marked = false;
    bool dead = false;
};

}  // namespace LevelSetupSquidGame
