#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace platform {

void Animator::Play(const std::string& state) {
    if (std::find(states_.begin(), states_.end(), state) == states_.end()) {
        Log::Warn("Animator on '" + Name() + "' has no state '" + state + "'");
        return;
    }
    current_ = state;
    stateTime_ = 0;
}

void Animator::Update() { stateTime_ += GetWorld().GetTime().deltaTime * speed_; }

}  // namespace platform
