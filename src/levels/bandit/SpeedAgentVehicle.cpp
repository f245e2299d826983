#include "levels/bandit/SpeedAgentVehicle.h"

#include <cmath>

#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"

namespace LevelSetupBandit {

void SpeedAgentVehicle::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("movingSpeed", movingSpeed);
    b.Field("destination", destination);
}

void SpeedAgentVehicle::Validate(const platform::ContentCheck& check) const {
    // The drive takes the distance over this speed.
    check.InRange("movingSpeed", movingSpeed, 0.1f, 100.f);
    check.Require(destination.Get() != nullptr, "destination", "the drive needs an end");
    // The chasers know it by the tag of its collider.
    LevelNeeds::OwnCollider(check, Owner(), false, VehicleTag);
}

void SpeedAgentVehicle::SetSpeed(float value) {
    SpeedAgent::SetSpeed(value);
    // spedUp is never cleared here, so the sound belongs to the first rise above 1: factors of 1,
    // 1.5, 0.5 and 2 in turn play it once, at 1.5.
    if (!spedUp && Speed() > 1) {
        spedUp = true;
        SoundManager::PlayCarSoundOnce();
    }
}

void SpeedAgentVehicle::Run() { runCor = StartRoutine(IRun()); }

platform::Routine SpeedAgentVehicle::IRun() {
    if (!destination) co_return;
    platform::Transform& node = GetTransform();
    // Both ends are read once at the start, so a destination moved later does not change the
    // drive.
    const platform::Vec3 p0 = node.Position();
    const platform::Vec3 p1 = destination->GetTransform().Position();
    // Driven on the flat: the height difference does not lengthen the drive.
    const float T = std::hypot(p1.x - p0.x, p1.z - p0.z) / movingSpeed;
    // Ends 6 apart in x and 8 in z are 10 units, so at speed 5 T is 2. With T at 0 the body never
    // runs, which keeps t / T from dividing by zero.
    for (float t = 0; t < T; t += GetWorld().GetTime().deltaTime * Speed()) {
        node.SetPosition(platform::Vec3::Lerp(p0, p1, t / T));
        co_await platform::NextFrame();
    }
}

void SpeedAgentVehicle::StopRunning(float delay) { StartRoutine(IStopRunning(delay)); }

platform::Routine SpeedAgentVehicle::IStopRunning(float delay) {
    co_await platform::WaitSeconds(delay);
    StopAllRoutines();  // this one too: it ends here
}

}  // namespace LevelSetupBandit
