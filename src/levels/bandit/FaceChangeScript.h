// Sits on a chaser's figure so that its clips can name the moment of a change of face; the
// chasers keep one face, so it does nothing.
#pragma once
#include "platform/core/Behaviour.h"

namespace LevelSetupBandit {

class FaceChangeScript : public platform::Behaviour {
public:
    void OnCallChangeFace() {}
};

}  // namespace LevelSetupBandit
