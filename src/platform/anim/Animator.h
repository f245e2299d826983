// Plays named animation states of a figure at a playback speed (0 freezes the pose).
#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

class Animator : public Behaviour {
public:
    void Bind(FieldBinder& b) override {
        b.Field("states", states_);
        b.Field("defaultState", current_);
        b.Field("speed", speed_);
    }
    // Starts the named state from its beginning; an unknown state logs a warning and changes
    // nothing.
    void Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return stateTime_; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    void Update() override;

private:
    std::vector<std::string> states_;
    std::string current_;
    float speed_ = 1;
    float stateTime_ = 0;
};

}  // namespace platform
