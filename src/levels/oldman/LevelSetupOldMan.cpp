/*
 * Runs the level as a chain of routines: an introduction that turns the player, then cars, old man
 * and aiming released together, then one of two endings. OnEnable collects the cars and bystanders
 * from the objects below the level, and the later steps walk through those lists. A victory
 * finishes only after the player has been turned, while a loss finishes at once and keeps the view
 * on the old man.
 */
#include "levels/oldman/LevelSetupOldMan.h"

#include "aiming/Player.h"
#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"

namespace LevelSetupOldMan {
namespace {
// Collects the components of one type under the root as references; the list is empty if there are
// none.
template <class T>
std::vector<platform::Ref<T>> Gather(platform::SceneObject& root) {
    std::vector<platform::Ref<T>> out;
    for (T* found : root.GetComponentsInChildren<T>()) out.emplace_back(found);
    return out;
}
}  // namespace

void LevelSetupOldMan::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("rotX", rotX);
    b.Field("rotY0", rotY0);
    b.Field("rotY1", rotY1);
    b.Field("oldMan", oldMan);
    b.Field("extraCanvasObj", extraCanvasObj);
    b.Field("extras", extras);
}

void LevelSetupOldMan::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    check.InRange("rotX", rotX, -90, 90);
    check.InRange("rotY0", rotY0, -360, 360);
    check.InRange("rotY1", rotY1, -360, 360);
    // He ends the level: by arriving or by being hit.
    check.Require(oldMan.Get() != nullptr, "oldMan", "the level ends with the old man's crossing");
    RequireListed(check, "oldMan", oldMan.Get());
    LevelNeeds::Within(check, "oldMan", oldMan->CrossingSeconds(), DecisionBound(),
                       "the old man's crossing");
}

void LevelSetupOldMan::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    SoundManager::ToggleCarSounds(true);
    passingVehicles = Gather<PassingVehicle>(Owner());
    // The list found in the scene replaces the one bound from the content.
    extras = Gather<Extra>(Owner());
}

void LevelSetupOldMan::StartSimulation() {
    LevelSetup::StartSimulation();
    StartRoutine(IPlaySimulation());
}

platform::Routine LevelSetupOldMan::IPlaySimulation() {
    // Each turn is waited for before the next step: first to rotY1, a second's pause, then back to
    // rotY0, where the player will aim.
    co_await StartRoutine(IDirectPlayer(rotX, rotY1));
    co_await platform::WaitSeconds(1);
    co_await StartRoutine(IDirectPlayer(rotX, rotY0));
    if (platform::SceneObject* canvas = extraCanvasObj.Get()) canvas->SetActive(false);
    co_await platform::WaitSeconds(0.5);
    // The cars have been driving since they were enabled, so they are put back to their starting
    // places now. Releasing them in the same step as the old man makes their meeting independent
    // of how long the introduction was put off.
    for (auto& car : passingVehicles)
        if (PassingVehicle* c = car.Get()) c->StartRunning();
    if (SpeedAgentOldMan* man = oldMan.Get()) man->StartCrossRoad();
    BeginAiming();
}

void LevelSetupOldMan::EndLevel(bool victory) {
    if (victory) {
        for (auto& extra : extras)
            if (Extra* e = extra.Get()) e->Celebrate();
        if (SpeedAgentOldMan* man = oldMan.Get()) man->Celebrate();
        StartRoutine(IPlayVictoryAnim());
        // Finish is left to the victory routine; falling through would start the loss as well.
        return;
    }
    StartRoutine(IFocusOnOldMan());
    StartRoutine(ITurnOffCarSounds(2.5f));
    Finish(3);
}

platform::Routine LevelSetupOldMan::IPlayVictoryAnim() {
    co_await StartRoutine(IDirectPlayer(rotX, rotY1));
    // Not waited for, so the sounds go off 1.5 seconds after the turn is done while Finish is
    // called right away.
    StartRoutine(ITurnOffCarSounds(1.5f));
    Finish(2);
}

platform::Routine LevelSetupOldMan::ITurnOffCarSounds(float delay) {
    co_await platform::WaitSeconds(delay);
    SoundManager::ToggleCarSounds(false);
}

platform::Routine LevelSetupOldMan::IFocusOnOldMan() {
    for (;;) {
        // Everything is looked up again each frame, since the loop runs on with no end of its own
        // and any of these may be gone by then.
        if (Player* p = GetPlayer(); p && oldMan && oldMan->CameraFocusTransf())
            p->RotateToTargetDirectionSimulation(*oldMan->CameraFocusTransf());
        co_await platform::NextFrame();
    }
}

}  // namespace LevelSetupOldMan
