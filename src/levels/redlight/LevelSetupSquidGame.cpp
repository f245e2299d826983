/*
 * Runs the level from its opening popup to the main character's win or loss. StartSimulation
 * starts two routines: one sets the robot, guns and runners going and opens the aiming, the other
 * passes marked runners from a shared queue to the guns. Mark and MarkMC fill that queue with
 * player indices, and HandOut takes from its front. A fired bullet turns its index back into an
 * aim point through GunAimOf.
 */
#include "levels/redlight/LevelSetupSquidGame.h"

#include "flow/LevelNeeds.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"
#include "platform/physics/PhysicsWorld.h"
#include "ui/PopupManager.h"
#include "ui/PopupSquidGameSaveHim.h"

namespace LevelSetupSquidGame {
namespace {
// Gives nullptr when there is no popup manager; the level then starts and plays without the popup.
PopupSquidGameSaveHim* SaveHimPopup() {
    PopupManager* popups = PopupManager::Instance();
    return popups ? popups->GetPopup<PopupSquidGameSaveHim>() : nullptr;
}
}  // namespace

// The cast yields nullptr both when no level is current and when the current one is of another
// type, so callers have a single case to test.
LevelSetupSquidGame* LevelSetupSquidGame::Current() {
    return dynamic_cast<LevelSetupSquidGame*>(LevelSetup::Instance());
}

void LevelSetupSquidGame::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("mc", mc);
    b.Field("extras", extras);
    b.Field("robot", robot);
    b.Field("guns", guns);
    b.Field("bulletTemplate", bulletTemplate);
    b.Field("bloodParticle", bloodParticle);
    b.Field("bloodY", bloodY);
    b.Field("bloodScale", bloodScale);
    b.Field("finishZ", finishZ);
    b.Field("hallEndZ", hallEndZ);
    b.Field("gameTime", gameTime);
    b.Field("fovGreen", fovGreen);
    b.Field("fovRed", fovRed);
    b.Field("runnerLayer", runnerLayer);
    b.Field("bulletLayer", bulletLayer);
}

void LevelSetupSquidGame::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    check.Require(!guns.empty(), "guns", "the marked runners need at least one gun");
    check.Finite("bloodY", bloodY);
    check.Positive("bloodScale", bloodScale);
    check.Finite("finishZ", finishZ);
    // A wall short of the line would hold an unmarked main character below finishZ, and the loop
    // in his IRun would not end.
    check.InRange("hallEndZ", hallEndZ, finishZ, 1e6f);
    check.InRange("gameTime", gameTime, 0, 3600);
    check.InRange("runnerLayer", runnerLayer, 0, 31);
    check.InRange("bulletLayer", bulletLayer, 0, 31);
    check.Require(runnerLayer != bulletLayer, "bulletLayer",
                  "must differ from runnerLayer: bullets pass through one another");
    // He ends the level: at the finish line or shot.
    check.Require(mc && mc->Level() == this, "mc",
                  "must be set, his levelSetupSquidGame this set-up: he ends the level");
    RequireListed(check, "mc", mc.Get());
    LevelNeeds::Within(check, "mc", mc->RunSeconds(finishZ), DecisionBound(),
                       "the main character's run to finishZ");
    // A bullet finds its runner by player index: an extra's is its place in the list, and the
    // main character's is a number of its own.
    check.Require(extras.size() <= static_cast<std::size_t>(MainCharacter::PlayerIndex), "extras",
                  "an extra at place " + std::to_string(MainCharacter::PlayerIndex) +
                      " would share the main character's player index");
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const std::string field = "extras[" + std::to_string(i) + "]";
        check.Require(extras[i].Get() != nullptr, field, "must be set");
        // GunAimOf uses the index as a subscript into extras: an extra at place 3 with index 5
        // would send its bullet after the runner at place 5.
        check.Require(extras[i]->PlayerIndex() == static_cast<int>(i), field,
                      "has playerIndex " + std::to_string(extras[i]->PlayerIndex()) +
                          ": an extra's is its place in the list");
    }
    for (std::size_t i = 0; i < guns.size(); ++i)
        check.Require(guns[i] && guns[i]->Level() == this, "guns[" + std::to_string(i) + "]",
                      "must be set, its squidGame this set-up: it shoots what the level marks");
    LevelNeeds::Pooled<Bullet>(check, "bulletTemplate", bulletTemplate.Get(), "Bullet");
    LevelNeeds::Pooled<PoolParticle>(check, "bloodParticle", bloodParticle.Get(), "PoolParticle");
}

void LevelSetupSquidGame::Awake() {
    // The extras' and the bullets' triggers meet each other (and bullets the main character,
    // who keeps the speed agents' layer) only: the crowd never pairs with itself, the ground or
    // the walls.
    platform::PhysicsWorld* physics = platform::PhysicsWorld::Of(GetWorld());
    if (!physics) return;
    const int mcLayer = mc ? mc->Owner().Layer() : runnerLayer;
    for (int layer = 0; layer < 32; ++layer) {
        bool bulletMeets = layer == runnerLayer || layer == mcLayer;
        // Pairs already in the wanted state are left alone. With runners on layer 9, bullets on 10
        // and the main character on 0, layer 10 keeps 9 and 0 and loses the other thirty, itself
        // included.
        if (physics->LayersCollide(bulletLayer, layer) != bulletMeets)
            physics->IgnoreLayerCollision(bulletLayer, layer, !bulletMeets);
        // The bullet pair was settled just above, and the pair with the main character's layer
        // keeps the setting it had.
        if (layer != bulletLayer && layer != mcLayer && physics->LayersCollide(runnerLayer, layer))
            physics->IgnoreLayerCollision(runnerLayer, layer);
    }
}

void LevelSetupSquidGame::Start() {
    if (PopupSquidGameSaveHim* popup = SaveHimPopup()) popup->Open();
}

void LevelSetupSquidGame::StartSimulation() {
    LevelSetup::StartSimulation();
    StartRoutine(IPlaySimulation());
    StartRoutine(IEliminateTargets());
}

platform::Routine LevelSetupSquidGame::IPlaySimulation() {
    if (PopupSquidGameSaveHim* popup = SaveHimPopup()) popup->Close();
    // Emptied before the robot and the runners start. Done later, it could drop a runner already
    // flagged as marked, whom Mark would then refuse to queue again.
    targetIndices.clear();
    co_await platform::NextFrame();
    if (Robot* r = robot.Get()) r->StartLevel();
    for (auto& gun : guns)
        if (Gun* g = gun.Get()) g->StartLevel();
    if (MainCharacter* m = mc.Get()) m->StartRunning();
    for (auto& extra : extras)
        if (SquidGameExtra* e = extra.Get()) e->StartRunning();
    if (gameTime > 0) StartRoutine(ITimeUp());
    BeginAiming();
}

// Running out of time does not end the level by itself: it marks him, and the loss comes with his
// bullet. If he has won or is already marked, MarkMC changes nothing.
platform::Routine LevelSetupSquidGame::ITimeUp() {
    co_await platform::WaitSeconds(gameTime);
    MarkMC();
}

// The cooldown also runs down while nobody waits, so a newly marked extra may go out sooner than a
// full interval. The main character's immediate hand-out leaves untilNext as it is, and the extras
// keep their rhythm. If no gun is free he stays at the front, and the end of the cooldown gives
// him to the gun whose turn it is, busy or not.
platform::Routine LevelSetupSquidGame::IEliminateTargets() {
    float untilNext = kShotCooldown;
    for (;;) {
        // His shot decides the level: he waits for no cooldown and no extra marked before him.
        if (!targetIndices.empty() && targetIndices.front() == MainCharacter::PlayerIndex)
            if (std::size_t gun = NextFreeGun(); gun < guns.size()) HandOut(gun);
        if (untilNext > 0) {
            untilNext -= GetWorld().GetTime().deltaTime;
        } else {
            untilNext = kShotCooldown + platform::Random::Range(-kCooldownSpread, kCooldownSpread);
            if (!targetIndices.empty() && !guns.empty())
                HandOut(static_cast<std::size_t>(gunIndex));
        }
        co_await platform::NextFrame();
    }
}

// Needs a waiting runner and a gun below guns.size(). With three guns, a hand-out to gun 2 passes
// the turn to gun 0, whether gun 2 was next in turn or picked as free.
void LevelSetupSquidGame::HandOut(std::size_t gun) {
    const int index = targetIndices.front();
    targetIndices.pop_front();
    if (Gun* g = guns[gun].Get())
        g->AddTarget(index);
    else
        platform::LogContentFault(*this, "guns", "entry " + std::to_string(gun) + " is gone");
    gunIndex = static_cast<int>((gun + 1) % guns.size());
}

// With three guns and gunIndex 2 the order tried is 2, 0, 1. With no guns the loop body is
// skipped, so nothing is divided by zero, and the 0 returned fails the caller's test against
// guns.size().
std::size_t LevelSetupSquidGame::NextFreeGun() const {
    for (std::size_t i = 0; i < guns.size(); ++i) {
        const std::size_t gun = (static_cast<std::size_t>(gunIndex) + i) % guns.size();
        if (const Gun* g = guns[gun].Get(); g && g->Free()) return gun;
    }
    return guns.size();
}

// The vision can catch the same extra in many scans; the flag keeps it to one place in the queue
// and so to one bullet.
void LevelSetupSquidGame::Mark(SquidGameExtra& e) {
    if (e.Marked()) return;
    e.GetMarked();
    targetIndices.push_back(e.PlayerIndex());
}

void LevelSetupSquidGame::MarkMC() {
    MainCharacter* m = mc.Get();
    // Once he has won the level is decided: a later mark would shoot the winner and end it
    // a second time, as a loss.
    if (!m || m->Marked() || mcWon) return;
    m->GetMarked();
    platform::Trace::Emit("act", {{"agent", m->Name()}, {"what", "marked"}});
    // At the front, because IEliminateTargets looks for him in the first entry only.
    targetIndices.push_front(MainCharacter::PlayerIndex);
}

// The main character's number is tested first, as it is no place in extras. An index outside the
// list, such as the -1 a bullet holds before it is fired, gives nullptr.
platform::SceneObject* LevelSetupSquidGame::GunAimOf(int playerIndex) const {
    if (playerIndex == MainCharacter::PlayerIndex) return mc ? mc->GunAimTransf() : nullptr;
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= extras.size()) return nullptr;
    SquidGameExtra* e = extras[static_cast<std::size_t>(playerIndex)].Get();
    return e ? e->GunAimTransf() : nullptr;
}

Pool& LevelSetupSquidGame::GetPool() {
    if (!pool) pool = std::make_unique<Pool>(GetWorld());
    return *pool;
}

Bullet* LevelSetupSquidGame::GetBullet() {
    return GetPool().GetObj<Bullet>(bulletTemplate.Get(), GetTransform());
}

// Takes x and z from the given point and the height from bloodY: with bloodY 0.02, a hit at (3, 1,
// 40) splashes at (3, 0.02, 40).
void LevelSetupSquidGame::GenerateBloodParticle(platform::Vec3 p) {
    PoolParticle* splash = GetPool().GetObj<PoolParticle>(bloodParticle.Get(), GetTransform());
    if (!splash) return;
    const platform::Vec3 at{p.x, bloodY, p.z};
    splash->GetTransform().SetPosition(at);
    splash->GetTransform().SetLocalScale({bloodScale, bloodScale, bloodScale});
    splash->Play(at);
}

void LevelSetupSquidGame::EndLevel(bool victory) { Finish(victory ? 1.0f : 2.0f); }

}  // namespace LevelSetupSquidGame
