// The robot at the far end: from the start of the run its head turns a full circle in two
// halves, holding still for `interval` before the first turn and after each half. Its vision
// component turns with the head, so red light is the time the head faces the field.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

namespace LevelSetupSquidGame {

class Robot : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void StartLevel();

private:
    platform::Routine IRedLightGreenLight();

    platform::Ref<platform::SceneObject> headTransf;
    float interval = 1;        // seconds
    float rotationSpeed = 90;  // degrees a second
};

}  // namespace LevelSetupSquidGame
