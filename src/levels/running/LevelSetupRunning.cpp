/*
 * Sets up a two-runner race and closes it with a turn of the view. StartSimulation sends the
 * runners off together; they record the first arrival in the shared result and report the end
 * themselves. EndLevel then starts the routine that turns the view and finishes, the same for a
 * win and a loss.
 */
#include "levels/running/LevelSetupRunning.h"

#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"

namespace LevelSetupRunning {

void LevelSetupRunning::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("runners", runners);
    b.Field("rotXEnd", rotXEnd);
    b.Field("rotYEnd", rotYEnd);
}

void LevelSetupRunning::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    // The size is tested first, so runners[1] is read only when it exists.
    check.Require(runners.size() == 2 && runners[0].Get() && runners[1].Get() &&
                      runners[0].Get() != runners[1].Get(),
                  "runners", "the race needs two different runners");
    // The second to arrive reports !isMain as the victory. With two main runners the result would
    // be Won while the race ended as lost.
    check.Require(runners[0]->IsMain() != runners[1]->IsMain(), "runners",
                  "exactly one runner must be the main one (isMain)");
    for (std::size_t i = 0; i < runners.size(); ++i) {
        const std::string field = "runners[" + std::to_string(i) + "]";
        check.Require(runners[i]->Race() == this, field,
                      "the runner's levelSetup must be this race: its arrival ends it");
        RequireListed(check, field, runners[i].Get());
        // The second arrival ends the race.
        LevelNeeds::Within(check, field, runners[i]->RunSeconds(), DecisionBound(),
                           "the runner's run");
    }
    check.InRange("rotXEnd", rotXEnd, -90.f, 90.f);
    check.InRange("rotYEnd", rotYEnd, -360.f, 360.f);
}

void LevelSetupRunning::StartSimulation() {
    LevelSetup::StartSimulation();
    SoundManager::PlayRaceStartSound();
    for (auto& runner : runners)
        if (SpeedAgentRunner* r = runner.Get()) r->StartRunning();
    BeginAiming();
}

void LevelSetupRunning::EndLevel(bool /*victory*/) { StartRoutine(IPlayEndAnim()); }

platform::Routine LevelSetupRunning::IPlayEndAnim() {
    // Waiting for the turn keeps Finish from cutting it short.
    co_await StartRoutine(IDirectPlayer(rotXEnd, rotYEnd));
    Finish(2);
}

}  // namespace LevelSetupRunning
