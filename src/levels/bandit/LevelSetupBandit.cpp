/*
 * Runs the level as a chain of coroutines. StartSimulation turns the view, has the gunman shoot
 * and enters the SpeedManipulation phase while the girl's dodge timer starts. The knife bandit's
 * hit calls StartSimulation2, which plays the celebration, waits for a tap and sends off the
 * chasers and the car. EndLevel is the way out of both stages: it raises levelEnded, which
 * StartSimulation2 tests, and passes the outcome to the GameManager.
 */
#include "levels/bandit/LevelSetupBandit.h"

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/input/Input.h"
#include "platform/io/Trace.h"

namespace LevelSetupBandit {
namespace {
// Without a GameManager the phase change is dropped and the calling routine simply runs on.
void SetPhase(GamePhase phase) {
    if (GameManager* game = GameManager::Instance()) game->SetGamePhase(phase);
}
}  // namespace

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
    // The lower bound is the other limit, so a reversed pair is rejected: with rotYMin2 at -60, a
    // rotYMax2 of -70 fails.
    check.InRange("rotYMax2", rotYMax2, rotYMin2, 360);
    check.Finite("cam2Pos", cam2Pos);
    check.NonNegative("changeCamTime", changeCamTime);
}

void LevelSetupBandit::StartSimulation() {
    LevelSetup::StartSimulation();
    StartRoutine(IPlaySimulation());
}

// Awaiting each started routine puts the steps in sequence: the shot falls only after the view has
// gone to rotY1 and back to rotY0, with half a second around each turn.
platform::Routine LevelSetupBandit::IPlaySimulation() {
    co_await platform::WaitSeconds(0.5);
    co_await StartRoutine(IDirectPlayer(0, rotY1));
    co_await platform::WaitSeconds(0.5);
    co_await StartRoutine(IDirectPlayer(0, rotY0));
    co_await platform::WaitSeconds(0.5);
    if (SpeedAgentBanditGun* gun = banditGun.Get()) gun->Shoot();
    SetPhase(GamePhase::SpeedManipulation);
    if (SpeedAgentGirl* g = girl.Get()) g->Dodge(2.3f);
}

void LevelSetupBandit::StartSimulation2(float delay) {
    if (levelEnded) return;
    StartRoutine(IStartSimulation2(delay));
}

platform::Routine LevelSetupBandit::IStartSimulation2(float delay) {
    co_await platform::WaitSeconds(delay);
    // The celebration and the wait for the tap run in the Simulation phase; the last line of this
    // routine brings SpeedManipulation back.
    SetPhase(GamePhase::Simulation);
    if (SpeedAgentGirl* g = girl.Get()) g->Celebrate();
    if (SpeedAgentBanditGun* gun = banditGun.Get()) gun->Cry();
    co_await StartRoutine(IDirectPlayer(0, rotY0));
    GameManager* game = GameManager::Instance();
    if (Player* p = GetPlayer()) p->ToggleVictoryParticle(true);
    if (game) game->ToggleTapToContinue(true);
    // Nothing below runs until the tap, so the chasers and the car stand still however long it
    // takes.
    co_await StartRoutine(IWaitForMouseClick());
    if (Player* p = GetPlayer()) p->ToggleVictoryParticle(false);
    if (game) game->ToggleTapToContinue(false);
    co_await platform::WaitSeconds(0.5);
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "chase"}});
    // Each Chase call sets the shared hit count back to 0, so all chasers are started together
    // here. Starting one later would wipe out hits already counted.
    for (auto& chaser : chasers)
        if (SpeedAgentBanditChaser* c = chaser.Get()) c->Chase();
    if (SpeedAgentVehicle* car = vehicle.Get()) car->Run();
    // The chasers and the car are already moving during this camera change. The new turning limits
    // and the SpeedManipulation phase follow once it is done.
    co_await StartRoutine(IDirectPlayer(cam2Pos, 0, cam2RotY, changeCamTime));
    rotYMin = rotYMin2;
    rotYMax = rotYMax2;
    SetPhase(GamePhase::SpeedManipulation);
}

// Written as a test, then waits each followed by the test: clang 14 (the browser build's
// compiler) crashes splitting the equivalent while loop whose body is only the wait.
platform::Routine LevelSetupBandit::IWaitForMouseClick() {
    // A press in the current frame counts too; without this test it would be missed, since the
    // loop waits a frame before it looks.
    if (platform::Input::PointerWentDown()) co_return;
    do co_await platform::NextFrame();
    while (!platform::Input::PointerWentDown());
}

void LevelSetupBandit::EndLevel(bool victory) {
    levelEnded = true;
    // Started on the car rather than on the level, so that the StopAllRoutines at its end covers
    // this routine together with the drive. The car rolls on for the 1 second passed here.
    if (SpeedAgentVehicle* car = vehicle.Get()) car->StartRoutine(car->IStopRunning(1));
    SetPhase(GamePhase::Simulation);
    if (victory) {
        // A victory first turns the view to rotYEnd and then calls EndGame; a loss calls it at
        // once.
        StartRoutine(IPlayVictoryAnim());
    } else if (GameManager* game = GameManager::Instance()) {
        game->EndGame(false, 2);
    }
}

platform::Routine LevelSetupBandit::IPlayVictoryAnim() {
    co_await StartRoutine(IDirectPlayer(0, rotYEnd));
    if (GameManager* game = GameManager::Instance()) game->EndGame(true, 2);
}

}  // namespace LevelSetupBandit
