/*
 * Runs the level as a chain of coroutines that wait on one another. StartSimulation's routine
 * turns the view, fires the gunman's shot, opens aiming and starts the girl's countdown. From
 * there the trigger callbacks decide: a hit on the girl ends the level, while a hit on the knife
 * bandit calls StartSimulation2, whose routine waits for a tap, sends off the chasers and the car
 * and opens aiming again. EndLevel closes either stage. Validate checks beforehand that the
 * content can bring both stages to a decision.
 */
#include "levels/bandit/LevelSetupBandit.h"

#include <algorithm>

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "flow/LevelNeeds.h"
#include "levels/bandit/SpeedAgentBanditKnife.h"
#include "platform/content/ContentCheck.h"
#include "platform/io/Trace.h"

namespace LevelSetupBandit {

void LevelSetupBandit::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("banditGun", banditGun);
    b.Field("girl", girl);
    b.Field("vehicle", vehicle);
    b.Field("chasers", chasers);
    b.Field("rotY0", rotY0);
    b.Field("rotY1", rotY1);
    b.Field("rotYMin2", rotYMin2);
    b.Field("rotYMax2", rotYMax2);
    b.Field("cam2Pos", cam2Pos);
    b.Field("cam2RotY", cam2RotY);
    b.Field("changeCamTime", changeCamTime);
    b.Field("rotYEnd", rotYEnd);
}

// The null checks come first because the lines further down dereference banditGun, girl and the
// chasers without testing them again.
void LevelSetupBandit::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    check.Require(banditGun && girl && vehicle, "banditGun",
                  "girl and vehicle must all be set: both stages need them");
    for (const auto& chaser : chasers)
        check.Require(chaser.Get() != nullptr, "chasers", "every entry must be a chaser");
    // Angles in degrees: within a turn either way, as the view turns towards them.
    for (auto [field, value] : {std::pair{"rotY0", rotY0},
                                {"rotY1", rotY1},
                                {"cam2RotY", cam2RotY},
                                {"rotYEnd", rotYEnd},
                                {"rotYMin2", rotYMin2}})
        check.InRange(field, value, -360, 360);
    // The lower limit here is rotYMin2 itself, so the pair stays in order: with rotYMin2 at -60, a
    // rotYMax2 of -70 is reported.
    check.InRange("rotYMax2", rotYMax2, rotYMin2, 360);
    check.Finite("cam2Pos", cam2Pos);
    check.NonNegative("changeCamTime", changeCamTime);

    // The first stage ends when the bullet meets the girl or the knife bandit behind her.
    check.Require(banditGun->Bullet() != nullptr, "banditGun", "the gunman needs his bullet");
    RequireListed(check, "banditGun", banditGun->Bullet());
    RequireListed(check, "girl", girl.Get());
    RequireListed(check, "vehicle", vehicle.Get());
    const auto knives = Owner().GetComponentsInChildren<SpeedAgentBanditKnife>(true);
    // A knife bandit bound to another set-up does not count, since his hit would start the second
    // stage there and this level would wait for ever.
    check.Require(std::any_of(knives.begin(), knives.end(),
                              [this](const auto* k) { return k->StageSetUp() == this; }),
                  "banditGun",
                  "the bullet's line needs a knife bandit behind the girl whose levelSetupBandit "
                  "is this set-up: his death starts the second stage");
    LevelNeeds::Within(check, "banditGun",
                       banditGun->FlightSecondsTo(girl->GetTransform().Position()), DecisionBound(),
                       "the bullet's flight to the girl");
    // The second is won by the vehicle's hits and lost by the first chaser who arrives.
    const int wins = SpeedAgentBanditChaser::Shared{}.chaserCount;
    // The count is read from a freshly made Shared, so it is the default 3 and not the run's copy.
    // With fewer chasers chasersHit could not reach it.
    check.Require(static_cast<int>(chasers.size()) >= wins, "chasers",
                  "the level is won when the vehicle has hit " + std::to_string(wins) +
                      " chasers: it needs at least that many");
    for (std::size_t i = 0; i < chasers.size(); ++i)
        LevelNeeds::Within(check, "chasers[" + std::to_string(i) + "]", chasers[i]->ChaseSeconds(),
                           DecisionBound(), "the chaser's run");
}

void LevelSetupBandit::StartSimulation() {
    LevelSetup::StartSimulation();
    StartRoutine(IPlaySimulation());
}

// The shot and the girl's countdown start together, after the view has turned to rotY1 and back.
// At speed 1 a bullet with flyingSpeed 10 covers 23 units in the 2.3 s, so it reaches a nearer
// girl before she jumps unless a speed factor changes.
platform::Routine LevelSetupBandit::IPlaySimulation() {
    co_await platform::WaitSeconds(0.5);
    co_await StartRoutine(IDirectPlayer(0, rotY1));
    co_await platform::WaitSeconds(0.5);
    co_await StartRoutine(IDirectPlayer(0, rotY0));
    co_await platform::WaitSeconds(0.5);
    if (SpeedAgentBanditGun* gun = banditGun.Get()) gun->Shoot();
    BeginAiming();
    if (SpeedAgentGirl* g = girl.Get()) g->Dodge(2.3f);
}

void LevelSetupBandit::StartSimulation2(float delay) {
    if (LevelEnded()) return;
    StartRoutine(IStartSimulation2(delay));
}

platform::Routine LevelSetupBandit::IStartSimulation2(float delay) {
    co_await platform::WaitSeconds(delay);
    GameManager* game = GameManager::Instance();
    if (game) game->SetGamePhase(GamePhase::Simulation);
    if (SpeedAgentGirl* g = girl.Get()) g->Celebrate();
    if (SpeedAgentBanditGun* gun = banditGun.Get()) gun->Cry();
    co_await StartRoutine(IDirectPlayer(0, rotY0));
    if (Player* p = GetPlayer()) p->ToggleVictoryParticle(true);
    if (game) game->ToggleTapToContinue(true);
    co_await StartRoutine(IWaitForTap());
    if (Player* p = GetPlayer()) p->ToggleVictoryParticle(false);
    if (game) game->ToggleTapToContinue(false);
    co_await platform::WaitSeconds(0.5);
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "chase"}});
    // Each Chase resets the shared hit count, so all chasers are started before the car is: no hit
    // of this drive can be wiped out by a later reset.
    for (auto& chaser : chasers)
        if (SpeedAgentBanditChaser* c = chaser.Get()) c->Chase();
    if (SpeedAgentVehicle* car = vehicle.Get()) car->Run();
    // The chase is already running during this camera move. If it takes 1 s, a chaser at 1.2 units
    // a second has gone 1.2 units before the player can aim.
    co_await StartRoutine(IDirectPlayer(cam2Pos, 0, cam2RotY, changeCamTime));
    rotYMin = rotYMin2;
    rotYMax = rotYMax2;
    BeginAiming();
}

void LevelSetupBandit::EndLevel(bool victory) {
    // After 1 s this ends the car's routines, the drive among them. A loss in the first stage
    // passes here too, before the car has been sent off.
    if (SpeedAgentVehicle* car = vehicle.Get()) car->StartRoutine(car->IStopRunning(1));
    if (victory) {
        StartRoutine(IPlayVictoryAnim());
        return;
    }
    // A girl shot in the first stage is already marked dead when this runs, so Panic does not
    // replace her death pose.
    if (SpeedAgentGirl* g = girl.Get(); g && !g->Dead()) g->Fear();
    Finish(2);
}

platform::Routine LevelSetupBandit::IPlayVictoryAnim() {
    co_await StartRoutine(IDirectPlayer(0, rotYEnd));
    Finish(2);
}

}  // namespace LevelSetupBandit
