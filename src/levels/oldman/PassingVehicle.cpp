/*
 * Drives a car from z0 to z1 again and again by computing its place from elapsed time. From
 * OnEnable on it drives with contacts ignored; StartRunning puts it back to its recorded place and
 * lets contacts count shortly after. A contact with another car stops this one, and a contact with
 * the old man also passes the hit on to him. Stopping ends all routines, including a pending
 * switch-on of contacts.
 */
#include "levels/oldman/PassingVehicle.h"

#include <cmath>

#include "levels/oldman/SpeedAgentOldMan.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

namespace LevelSetupOldMan {

void PassingVehicle::Bind(platform::FieldBinder& b) { b.Field("transf", transf); }

void PassingVehicle::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    ignoreTrigger = true;
    // Recorded before IRun moves the car, because StartRunning returns to it.
    if (transf) origin = transf->GetTransform().Position();
    StartRoutine(IRun());
}

platform::Routine PassingVehicle::IRun() {
    if (!transf) co_return;
    const platform::Vec3 start = transf->GetTransform().Position();
    const float T = std::abs(z1 - z0) / runSpeed;
    // The run goes on from where the car stands, as if it had left z0 t seconds ago.
    float t = T * (start.z - z0) / (z1 - z0);
    for (;;) {
        t += GetWorld().GetTime().deltaTime;
        float z = platform::Mathf::Lerp(z0, z1, std::fmod(t, T) / T);
        transf->GetTransform().SetPosition({start.x, start.y, z});
        co_await platform::NextFrame();
        if (!transf) co_return;
    }
}

void PassingVehicle::StartRunning() {
    // The earlier run has to end first, or two routines would move the same car. The position is
    // reset before IRun starts, as IRun takes its phase from it.
    StopAllRoutines();
    if (transf) transf->GetTransform().SetPosition(origin);
    StartRoutine(IRun());
    StartRoutine(ITurnOnTrigger(0.3f));
}

platform::Routine PassingVehicle::ITurnOnTrigger(float delay) {
    co_await platform::WaitSeconds(delay);
    ignoreTrigger = false;
}

void PassingVehicle::StopRunning() {
    StopAllRoutines();
    ignoreTrigger = true;
}

void PassingVehicle::OnTriggerEnter(platform::Collider& other) {
    if (ignoreTrigger) return;
    platform::SceneObject& hit = other.Owner();
    if (hit.CompareTag("PassingVehicle")) {
        StopAllRoutines();
        ignoreTrigger = true;
    } else if (hit.CompareTag(SpeedAgentOldMan::kTag)) {
        // The car stops when this routine resumes, and contacts stay on until then. A repeated
        // contact with the old man is caught by the flag in his GetHit.
        StartRoutine(IStopRunningWhenHittingOldMan(0));
        if (auto* oldMan = hit.GetComponent<SpeedAgentOldMan>(); oldMan && transf)
            oldMan->GetHit(*transf);
    }
}

platform::Routine PassingVehicle::IStopRunningWhenHittingOldMan(float delay) {
    co_await platform::WaitSeconds(delay);
    StopRunning();  // this routine too: it ends at its next wait
    if (auto* body = GetComponent<platform::MeshCollider>()) body->SetEnabled(true);
}

}  // namespace LevelSetupOldMan
