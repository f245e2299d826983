/*
 * Carries a level from its start to a single outcome. StartSimulation sets the agents moving and
 * starts the guard on the playing time, BeginAiming opens each aiming stage, End fixes the outcome
 * and Finish passes it to the game manager. The flags for ended and finished are never reset here,
 * so a set-up serves one play of a level. The routines go on frame by frame beside all this, and
 * therefore test again after a wait whatever may have changed meanwhile.
 */
#include "flow/LevelSetup.h"

#include <algorithm>
#include <cmath>

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelNeeds.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"

using platform::Mathf::Lerp;

void LevelSetup::Bind(platform::FieldBinder& b) {
    b.Field("player", player);
    b.Field("speedAgents", speedAgents);
    b.Field("cueAgents", cueAgents);
    b.Field("ownAgent", ownAgent);
    b.Field("playerRotationSpeed", playerRotationSpeed);
    b.Field("rotXMin", rotXMin);
    b.Field("rotXMax", rotXMax);
    b.Field("rotYMin", rotYMin);
    b.Field("rotYMax", rotYMax);
    b.Field("speedLow", speedLow);
    b.Field("speedHigh", speedHigh);
    b.Field("winningButton", winningButton);
    b.Field("playLimit", playLimit);
    b.Field("victoryLine", victoryLine);
    b.Field("lossLine", lossLine);
}

void LevelSetup::Validate(const platform::ContentCheck& check) const {
    check.InRange("playerRotationSpeed", playerRotationSpeed, 0.01f, 3600);
    check.InRange("rotXMin", rotXMin, -90, 90);
    // The lower limit just checked is the least value allowed for the upper one, so the pair
    // cannot be reversed; equal limits pass.
    check.InRange("rotXMax", rotXMax, rotXMin, 90);
    check.InRange("rotYMin", rotYMin, -360, 360);
    check.InRange("rotYMax", rotYMax, rotYMin, 360);
    // Slow-down slows and speed-up speeds: a factor on the wrong side of 1, or 0, would stop
    // or reverse an agent.
    check.Require(speedLow > 0 && speedLow <= 1, "speedLow", "must be above 0 and at most 1");
    check.InRange("speedHigh", speedHigh, 1, 100);
    check.InRange("playLimit", playLimit, 0, 3600);
    check.Require(winningButton.empty() || winningButton == kSpeedUp || winningButton == kSlowDown,
                  "winningButton", "must be \"SpeedUp\", \"SlowDown\" or left out");
    // The level manager plays the set-up on the level's root, this one: a second one below it
    // would run a level of its own beside it, never asked to start.
    for (const LevelSetup* other : Owner().GetComponentsInChildren<LevelSetup>(true))
        check.Require(
            other == this, "type",
            "the level holds a second level set-up, on '" + other->Name() + "': a level has one");
}

LevelSetup* LevelSetup::Instance() {
    // The manager is asked anew at each call and the answer changes with the level, so callers
    // should not keep it beyond the level.
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->GetLevelSetup() : nullptr;
}

// Before the first aiming stage_ is -1, which is raised to 0 so that the first stage's agent is
// given.
SpeedAgent* LevelSetup::CueAgent() const { return CueAgent(std::max(stage_, 0)); }

SpeedAgent* LevelSetup::CueAgent(int stage) const {
    // A negative stage, one beyond the list and an entry that refers to nothing all fall through
    // to the first speed agent. With one cue agent listed, stage 1 gets speedAgents' first entry.
    if (stage >= 0 && static_cast<std::size_t>(stage) < cueAgents.size())
        if (SpeedAgent* named = cueAgents[static_cast<std::size_t>(stage)].Get()) return named;
    return speedAgents.empty() ? nullptr : speedAgents.front().Get();
}

void LevelSetup::StartSimulation() {
    for (auto& agent : speedAgents)
        if (SpeedAgent* a = agent.Get()) a->SetSpeed(1);
    StartRoutine(IDecideInTime());
}

void LevelSetup::RequireListed(const platform::ContentCheck& check, const std::string& field,
                               const SpeedAgent* agent) const {
    // The agent must not be null: the message below reads its name even when it is listed, since
    // arguments are evaluated before Require is called.
    const bool listed = std::any_of(speedAgents.begin(), speedAgents.end(),
                                    [agent](const auto& a) { return a.Get() == agent; });
    check.Require(listed, field,
                  "'" + agent->Name() +
                      "' moves at its speed factor, which stays 0 unless it is in speedAgents");
}

platform::Routine LevelSetup::IDecideInTime() {
    // The bound is read once, at the start. The wait stands in the loop's step, so the frame in
    // which the routine starts is already counted.
    const float bound = DecisionBound();
    for (float played = 0; played < bound; co_await platform::NextFrame()) {
        if (levelEnded) co_return;
        // A wait for the player's tap is no play: it may last as long as the player likes.
        if (!waitingForTap_) played += GetWorld().GetTime().deltaTime;
    }
    // The level may end during the very wait after which the bound is reached; the loop then stops
    // without its own test, and this one keeps a decided level from being logged as undecided.
    if (levelEnded) co_return;
    platform::LogContentFault(*this, "playLimit",
                              "the level is still undecided after " +
                                  std::to_string(static_cast<int>(bound)) +
                                  " s of play: its content lacks what ends it; it ends as a loss");
    End(false);
}

void LevelSetup::End(bool victory) {
    if (levelEnded) return;
    // Set before anything is called, so that an End made from within the phase change or from
    // EndLevel returns at once and cannot overturn the outcome.
    levelEnded = true;
    victory_ = victory;
    if (GameManager* game = GameManager::Instance()) game->SetGamePhase(GamePhase::Simulation);
    EndLevel(victory);
}

void LevelSetup::BeginAiming() {
    if (levelEnded) return;
    // Counted before the phase changes, so that whatever reacts to the new phase already sees the
    // new stage: 0 at the first call.
    ++stage_;
    if (GameManager* game = GameManager::Instance())
        game->SetGamePhase(GamePhase::SpeedManipulation);
}

void LevelSetup::Finish(float delay) {
    // A call before the end leaves finished_ unset, so the proper call after End still goes
    // through.
    if (!levelEnded || finished_) {
        platform::Log::Error("LevelSetup '" + Name() +
                             "': " + (levelEnded ? "finished twice" : "finished before its end"));
        return;
    }
    finished_ = true;
    if (GameManager* game = GameManager::Instance()) game->EndGame(victory_, delay);
}

// Written as a test, then waits each followed by the test: clang 14 (the browser build's
// compiler) crashes splitting the equivalent while loop whose body is only the wait.
platform::Routine LevelSetup::IWaitForTap() {
    // A tap already made in this frame ends the wait at once, without touching the flag.
    if (platform::Input::PointerWentDown()) co_return;
    // While this is set, IDecideInTime adds nothing to the time played.
    waitingForTap_ = true;
    do co_await platform::NextFrame();
    while (!platform::Input::PointerWentDown());
    waitingForTap_ = false;
}

platform::Routine LevelSetup::IDirectPlayer(float rotX, float rotY) {
    if (!player) co_return;
    platform::Vec3 start = player->GetTransform().EulerAngles();
    // The start angles are first brought near the target's, and it is these that distance and
    // interpolation use.
    float x0 = platform::Mathf::NearestAngle(rotX, start.x);
    float y0 = platform::Mathf::NearestAngle(rotY, start.y);
    // Both axes share one duration, so they turn together. From (0, 0) to (30, 40) the distance is
    // 50 degrees, which at 60 degrees a second takes about 0.83 s.
    float distance = std::sqrt((rotX - x0) * (rotX - x0) + (rotY - y0) * (rotY - y0));
    float duration = 0;
    if (playerRotationSpeed > 0)
        duration = distance / playerRotationSpeed;
    else
        platform::Log::Error("LevelSetup '" + Name() + "': playerRotationSpeed must be positive");
    // A duration of 0 skips the loop, so the division by it is never reached.
    for (float t = 0; t < duration; t += GetWorld().GetTime().deltaTime) {
        float u = t / duration;
        player->GetTransform().SetEulerAngles({Lerp(x0, rotX, u), Lerp(y0, rotY, u), start.z});
        co_await platform::NextFrame();
        // The player can be gone after any wait, so it is tested before the next step uses it.
        if (!player) co_return;
    }
    player->GetXYRotation();
}

// Here the time is given and the speed follows from it; playerRotationSpeed plays no part. A T of
// 0 or less leaves the player where it is.
platform::Routine LevelSetup::IDirectPlayer(platform::Vec3 pos, float rotX, float rotY, float T) {
    if (!player) co_return;
    platform::Transform& transform = player->GetTransform();
    platform::Vec3 p0 = transform.Position();
    platform::Vec3 start = transform.EulerAngles();
    float x0 = platform::Mathf::NearestAngle(rotX, start.x);
    float y0 = platform::Mathf::NearestAngle(rotY, start.y);
    for (float t = 0; t < T; t += GetWorld().GetTime().deltaTime) {
        float u = t / T;
        transform.SetPosition(platform::Vec3::Lerp(p0, pos, u));
        transform.SetEulerAngles({Lerp(x0, rotX, u), Lerp(y0, rotY, u), start.z});
        co_await platform::NextFrame();
        // This also protects the transform reference taken before the loop, which belongs to the
        // player and must not be used once the player is gone.
        if (!player) co_return;
    }
}
