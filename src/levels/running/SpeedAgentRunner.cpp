/*
 * Moves a runner along a level straight line to its finish and settles the race on arrival.
 * StartRunning starts IRun, which advances a clock each frame, places the runner by it and calls
 * Arrive once the clock runs out. Arrive reads and writes the result held by the shared level
 * set-up, so the order in which runners reach it decides who celebrates, who cries and who ends
 * the level.
 */
#include "levels/running/SpeedAgentRunner.h"

#include <algorithm>
#include <cmath>

#include "aiming/Player.h"
#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "levels/running/LevelSetupRunning.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"

namespace LevelSetupRunning {

void SpeedAgentRunner::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("transf", transf);
    b.Field("destinationTransf", destinationTransf);
    b.Field("levelSetup", levelSetup);
    b.Field("runningSpeed", runningSpeed);
    b.Field("isMain", isMain);
    b.Field("happyfaceObj", happyfaceObj);
    b.Field("cryfaceObj", cryfaceObj);
    b.Field("helpParticle", helpParticle);
}

void SpeedAgentRunner::Validate(const platform::ContentCheck& check) const {
    check.Require(transf.Get() != nullptr, "transf", "the runner needs the object it moves");
    check.Require(destinationTransf.Get() != nullptr, "destinationTransf",
                  "the runner needs a finish point");
    check.Require(levelSetup.Get() != nullptr, "levelSetup",
                  "the runner needs the race's level set-up");
    // The run lasts distance / runningSpeed² seconds: zero never ends, a negative speed runs
    // the clock backwards.
    check.InRange("runningSpeed", runningSpeed, 0.1f, 10.f);
    check.Require(happyfaceObj.Get() != nullptr, "happyfaceObj", "the runner needs a happy face");
    check.Require(cryfaceObj.Get() != nullptr, "cryfaceObj", "the runner needs a crying face");
    check.Require(anim.Get() != nullptr, "anim", "the runner needs an animator");
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
}

// Uses the same flat line as IRun: the finish point's height is ignored. A distance of 20 at
// runningSpeed 2 gives 20 / 4 = 5 seconds.
float SpeedAgentRunner::RunSeconds() const {
    if (!transf || !destinationTransf) return 0;
    const platform::Vec3 p0 = transf->GetTransform().Position();
    const platform::Vec3 d = destinationTransf->GetTransform().Position();
    // The clock runs at runningSpeed over a track of distance / runningSpeed.
    return platform::Vec3::Distance(p0, {d.x, p0.y, d.z}) / (runningSpeed * runningSpeed);
}

void SpeedAgentRunner::StartRunning() { StartRoutine(IRun()); }

platform::Routine SpeedAgentRunner::IRun() {
    if (platform::Animator* a = anim.Get()) a->Play(kRun);
    if (platform::ParticleSystem* help = helpParticle.Get()) help->Stop();
    if (!transf || !destinationTransf) co_return;
    // Start and finish are read once, so moving the finish point during the run does not bend the
    // path.
    const platform::Vec3 p0 = transf->GetTransform().Position();
    const platform::Vec3 d = destinationTransf->GetTransform().Position();
    const platform::Vec3 p1{d.x, p0.y, d.z};
    // For a distance of 20 at runningSpeed 2, T is 10 and the clock gains 2 a second at speed 1,
    // which makes 5 seconds.
    const float T = platform::Vec3::Distance(p0, p1) / runningSpeed;
    float t = 0;
    // A runner already at its finish has T = 0: the loop is skipped, so t / T never divides by
    // zero, and it arrives at once.
    while (t < T) {
        transf->GetTransform().SetPosition(
            platform::Vec3::Lerp(p0, p1, std::clamp(t / T, 0.f, 1.f)));
        co_await platform::NextFrame();
        // The object may have gone during the wait; the run then ends without an arrival.
        if (!transf) co_return;
        // Speed() is read every frame, so a change takes effect in mid-run without a jump: only
        // the coming steps grow or shrink.
        t += runningSpeed * GetWorld().GetTime().deltaTime * Speed();
    }
    // The last step stopped short of the line by less than a frame's run.
    transf->GetTransform().SetPosition(p1);
    Arrive();
}

void SpeedAgentRunner::Arrive() {
    LevelSetupRunning* level = levelSetup.Get();
    if (!level) return;
    // Must be read before SetResult, after which the result is no longer Undecided and the first
    // runner would count as the second.
    const bool first = level->GetResult() == Result::Undecided;
    if (first) {
        level->SetResult(isMain ? Result::Won : Result::Lost);
        SoundManager::PlayRaceFinishSound();
        Celebrate();
    } else {
        Cry();
    }
    platform::Trace::Emit("arrive", {{"runner", Name()},
                                     {"main", isMain},
                                     {"first", first},
                                     {"result", ResultName(level->GetResult())}});
    // The runner ending the race came second, so the main one won exactly when this one is not
    // main.
    if (!first) level->End(!isMain);
}

void SpeedAgentRunner::Celebrate() {
    TurnToCamera();
    if (platform::Animator* a = anim.Get()) a->Play(kCelebrate);
    // Both faces are set, so whichever showed before, only the happy one is left.
    if (platform::SceneObject* face = happyfaceObj.Get()) face->SetActive(true);
    if (platform::SceneObject* face = cryfaceObj.Get()) face->SetActive(false);
}

void SpeedAgentRunner::Cry() {
    TurnToCamera();
    if (platform::Animator* a = anim.Get()) a->Play(kCry);
    if (platform::SceneObject* face = happyfaceObj.Get()) face->SetActive(false);
    if (platform::SceneObject* face = cryfaceObj.Get()) face->SetActive(true);
}

void SpeedAgentRunner::TurnToCamera() {
    if (transf) Player::TurnToCamera(*transf);
}

}  // namespace LevelSetupRunning
