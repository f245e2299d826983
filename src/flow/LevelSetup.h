// Base of every level's set-up: the turning limits, the speed factors of the speed buttons, the
// level's player and speed agents, and the routines that turn (and move) the player by script.
#pragma once
#include <string>
#include <vector>

#include "flow/SpeedAgent.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"

class Player;

class LevelSetup : public platform::Behaviour {
public:
    // The values of winningButton.
    static constexpr const char* kSpeedUp = "SpeedUp";
    static constexpr const char* kSlowDown = "SlowDown";

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    // The current level's set-up (the level manager's), or nullptr.
    static LevelSetup* Instance();

    // Every agent of speedAgents to speed 1, in order. Overrides call this first.
    virtual void StartSimulation();
    virtual void EndLevel(bool /*victory*/) {}

    float RotXMin() const { return rotXMin; }
    float RotXMax() const { return rotXMax; }
    float RotYMin() const { return rotYMin; }
    float RotYMax() const { return rotYMax; }
    float SpeedLow() const { return speedLow; }
    float SpeedHigh() const { return speedHigh; }
    Player* GetPlayer() const { return player.Get(); }
    bool LevelEnded() const { return levelEnded; }
    const std::vector<platform::Ref<SpeedAgent>>& SpeedAgents() const { return speedAgents; }
    // The button a first-time player is shown (kSpeedUp, kSlowDown), or empty for no hint.
    const std::string& WinningButton() const { return winningButton; }

protected:
    // Turns the player to (rotX, rotY) at playerRotationSpeed degrees a second.
    platform::Routine IDirectPlayer(float rotX, float rotY);
    // Moves the player to a world position and turns it, in T seconds.
    platform::Routine IDirectPlayer(platform::Vec3 pos, float rotX, float rotY, float T);

    platform::Ref<Player> player;
    float rotXMin = -30, rotXMax = 30;
    float rotYMin = -60, rotYMax = 60;
    bool levelEnded = false;

private:
    std::vector<platform::Ref<SpeedAgent>> speedAgents;
    float playerRotationSpeed = 60;
    float speedLow = 0.3f;
    float speedHigh = 2;
    std::string winningButton;
};
