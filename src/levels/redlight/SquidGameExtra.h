// An extra of the red-light crowd: runs straight on at its own speed and never stops, since it
// knows no finish line; the vision component marks it whenever it faces it, and the bullet with
// its player index (its place in the level's extras) kills it. Its trigger volume, on its own
// object, is switched on when it is marked.
#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

namespace LevelSetupSquidGame {

class SquidGameExtra : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;

    void StartRunning();
    void GetMarked();
    void Die();

    int PlayerIndex() const { return playerIndex; }
    platform::SceneObject* Transf() const { return transf.Get(); }
    platform::SceneObject* GunAimTransf() const { return gunAimTransf.Get(); }
    bool Marked() const { return marked; }
    bool Dead() const { return dead; }

private:
    platform::Routine IRun();

    int playerIndex = 0;
    float runningSpeed = 1;
    platform::Ref<platform::SceneObject> transf;
    platform::Ref<platform::SceneObject> gunAimTransf;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::SceneObject> markObj;
    std::string runAimName;
    std::string fallAnimName;
    bool marked = false;
    bool dead = false;
};

}  // namespace LevelSetupSquidGame
