// A bystander of the old man level: scared while the old man crosses, cheering if he makes it.
#pragma once
#include <array>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace LevelSetupOldMan {

class Extra : public platform::Behaviour {
public:
    // The animator states a bystander plays: one of the horrors at random, then maybe joy.
    static constexpr std::array kHorrorStates{"Horror01", "Horror02", "Horror03", "Horror04"};
    static constexpr const char* kCelebrate = "Celebrate";

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;
    void Celebrate();

private:
    void PlayRandomScaredAnim();

    platform::Ref<platform::Animator> anim;
    bool setUp_ = false;
};

}  // namespace LevelSetupOldMan
