// A bystander of the old man level: scared while the old man crosses, cheering if he makes it.
#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace LevelSetupOldMan {

class Extra : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void OnEnable() override;
    void Celebrate();

private:
    void PlayRandomScaredAnim();

    platform::Ref<platform::Animator> anim;
    bool setUp_ = false;
};

}  // namespace LevelSetupOldMan
