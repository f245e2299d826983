// Sits on the girl's animated figure so that her clips can name these moments; the level's
// code does the work itself (SpeedAgentGirl), so both do nothing.
#pragma once
#include "platform/core/Behaviour.h"

namespace LevelSetupBandit {

class GirlAnimScript : public platform::Behaviour {
public:
    void StopAnim() {}
    void SetRotForCelebration() {}
};

}  // namespace LevelSetupBandit
