/*
 * Swings a head object round in two timed halves, with sounds as each half starts and when the
 * head reaches 180 degrees. StartLevel starts the one endless routine that does it. The head is
 * looked up anew for each pose, so without one the timing and sounds still go on.
 */
#include "levels/redlight/Robot.h"

#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"

namespace LevelSetupSquidGame {

void Robot::Bind(platform::FieldBinder& b) {
    b.Field("headTransf", headTransf);
    b.Field("interval", interval);
    b.Field("rotationSpeed", rotationSpeed);
}

void Robot::Validate(const platform::ContentCheck& check) const {
    check.NonNegative("interval", interval);
    // A head that does not turn would hold one half-turn for ever.
    check.InRange("rotationSpeed", rotationSpeed, 1.f, 3600.f);
}

void Robot::StartLevel() { StartRoutine(IRedLightGreenLight()); }

platform::Routine Robot::IRedLightGreenLight() {
    auto turn = [this](float a) {
        if (platform::SceneObject* head = headTransf.Get())
            head->GetTransform().SetLocalEulerAngles({0, a, 0});
    };
    co_await platform::WaitSeconds(interval);
    for (;;) {
        SoundManager::PlayRobotTurnSound();
        // Each step is speed times frame time: at 90 degrees a second a half takes about 2 seconds
        // at any frame rate.
        for (float a = 0; a < 180; a += rotationSpeed * GetWorld().GetTime().deltaTime) {
            turn(a);
            co_await platform::NextFrame();
        }
        // The loop ends without showing an angle of 180 or more, so the exact one is set here.
        turn(180);
        SoundManager::PlayRobotLookSound();  // red light: the head faces the field
        co_await platform::WaitSeconds(interval);
        SoundManager::PlayRobotTurnSound();
        for (float a = 180; a < 360; a += rotationSpeed * GetWorld().GetTime().deltaTime) {
            turn(a);
            co_await platform::NextFrame();
        }
        turn(0);
        co_await platform::WaitSeconds(interval);
    }
}

}  // namespace LevelSetupSquidGame
