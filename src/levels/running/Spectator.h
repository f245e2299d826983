// A spectator in the stands: plays one of the four cheering states, chosen at random once.
#pragma once
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace LevelSetupRunning {

class Spectator : public platform::Behaviour {
public:
    // "Extra0" followed by 1 to 4.
    static constexpr int kStates = 4;
    static std::string StateName(int index) { return "Extra0" + std::to_string(index); }

    void Bind(platform::FieldBinder& b) override;
    // Every state must be there to be drawn.
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;
    void PlayRandomAnim();

private:
    platform::Ref<platform::Animator> anim;
    bool setUp_ = false;
};

}  // namespace LevelSetupRunning
