// The old man level in process: the cars' loop, their contact rules and the crossing.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/oldman/LevelSetupOldMan.h"
#include "platform/input/Input.h"
#include "support/TempDir.h"

using namespace platform;
using LevelSetupOldMan::PassingVehicle;

namespace {
class OldManLevel : public ::testing::Test {
protected:
    TempDir dir;
    Game game{{SPEEDGAME_CONTENT_DIR, dir.Path().string(), 720, 1280, false, 1, 5}};

    SceneObject& Level() { return LevelManager::Instance()->GetLevelSetup()->Owner(); }
    SceneObject& Obj(const std::string& path) { return Level().GetTransform().Find(path)->Owner(); }
    PassingVehicle& Car(const std::string& name) {
        return *Obj("Traffic/" + name).GetComponent<PassingVehicle>();
    }
    float Z(const std::string& car) { return Obj("Traffic/" + car).GetTransform().Position().z; }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.RunFrame(1.0f / 60);
    }
    void Tap() {
        game.SetInputFeed([] { Input::PressPointer({360, 640}); });
        game.RunFrame(1.0f / 60);
        game.SetInputFeed([] { Input::ReleasePointer(); });
        game.RunFrame(1.0f / 60);
        game.SetInputFeed(nullptr);
    }
    // Runs until the crossing starts.
    void ToCrossing() {
        Tap();
        for (int i = 0; i < 600 && GameManager::Instance()->GetGamePhase() != GamePhase::SpeedManipulation; ++i)
            game.RunFrame(1.0f / 60);
        ASSERT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::SpeedManipulation);
    }
};
}  // namespace

TEST_F(OldManLevel, CarsLoopFromTheirPlacesIgnoringContactsBeforeTheTap) {
    float z = Z("CarA1");
    EXPECT_TRUE(Car("CarA1").IgnoresContacts());
    Seconds(1);
    EXPECT_NEAR(Z("CarA1"), z - 10, 0.2f) << "10 units a second towards -Z";
    Seconds(9);
    EXPECT_NEAR(Z("CarA1"), z - 10, 0.3f) << "a run lasts 9 s, then starts over";
}

TEST_F(OldManLevel, TheCrossingRestartsEveryCarAtItsAuthoredPlace) {
    float authored = Z("CarB2");
    Seconds(2);
    ToCrossing();
    EXPECT_NEAR(Z("CarB2"), authored, 0.2f);
    EXPECT_TRUE(Car("CarB2").IgnoresContacts());
    Seconds(0.25);
    EXPECT_TRUE(Car("CarB2").IgnoresContacts()) << "contacts count from 0.3 s on";
    Seconds(0.1);
    EXPECT_FALSE(Car("CarB2").IgnoresContacts());
}

TEST_F(OldManLevel, ACarTouchingTheOldManEarlyDoesNothing) {
    ToCrossing();
    // The old man stands in the red car's way right away.
    SceneObject& man = Obj("OldMan");
    man.GetComponent<LevelSetupOldMan::SpeedAgentOldMan>()->StopAllRoutines();
    Vec3 car = Obj("Traffic/CarA1").GetTransform().Position();
    man.GetTransform().SetPosition({car.x, 0, car.z - 3.5f});
    Seconds(0.2);
    EXPECT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::SpeedManipulation);
}

TEST_F(OldManLevel, AfterTheHitTheCarStopsAndTheOneBehindStopsOnTouchingIt) {
    ToCrossing();
    Seconds(3.5);  // the red car hits him at about 2.75 s
    ASSERT_EQ(GameManager::Instance()->GetGamePhase(), GamePhase::Simulation);
    float stopped = Z("CarA1");
    Seconds(1);
    EXPECT_FLOAT_EQ(Z("CarA1"), stopped);
    EXPECT_TRUE(Car("CarA1").IgnoresContacts());
    float otherLane = Z("CarB1");
    Seconds(5);  // the blue car comes round in the same lane
    EXPECT_NEAR(Z("CarA2"), stopped + 4, 0.6f) << "stopped nose to tail";
    EXPECT_NE(Z("CarB1"), otherLane) << "the other lane keeps going";
}

TEST_F(OldManLevel, SlowedForTheWholeCrossingHeNeedsTheTimeOverTheLowFactor) {
    ToCrossing();
    auto& man = *Obj("OldMan").GetComponent<LevelSetupOldMan::SpeedAgentOldMan>();
    // Keep him out of the traffic: only the timing is looked at here.
    for (auto& car : static_cast<LevelSetupOldMan::LevelSetupOldMan&>(*LevelManager::Instance()->GetLevelSetup()).PassingVehicles())
        car->StopRunning();
    man.SetSpeed(0.5f);
    Vec3 start = man.GetTransform().Position();
    Seconds(2);
    EXPECT_NEAR(man.GetTransform().Position().x - start.x, 1.2f * 0.5f * 2, 0.05f);
}
