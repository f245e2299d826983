// Keeps a moving agent the same size in view while the level plays: the player's camera goes
// along a line in the world as far as the agent has gone along it since the level began, a
// little behind, so that a runner far down a field is seen as near as at the start. Turning is
// left to the player; once the level has decided, the camera stays where it is.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

class FollowCamera : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Start() override;
    // Before the beam and the aim read where the camera is this frame.
    void Update() override;

private:
    platform::Ref<platform::SceneObject> target;
    platform::Vec3 direction{0, 0, 1};  // the line, a world direction
    float lag = 0.3f;                   // seconds in which most of a move is followed
    float limit = 0;  // the farthest the camera goes along the line, metres; 0: no limit

    platform::Vec3 targetStart_;
    platform::Vec3 eyeStart_;
    float along_ = 0;  // how far the camera has gone along the line
};
