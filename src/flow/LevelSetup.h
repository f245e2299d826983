// Base of every level's set-up: the turning limits, the speed factors of the speed buttons, the
// level's player and speed agents, the routines that turn (and move) the player by script, and
// the level's life: the hand-over to the player, the wait for a tap, the end decided once and
// the finish that asks the game manager for the panel.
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

    // Every agent of speedAgents to speed 1, in order, and the last guard started: a level still
    // undecided after DecisionBound() seconds of play ends as a loss, with a content fault in the
    // log. Overrides call this first.
    virtual void StartSimulation();

    // Decides the level's outcome. The first call sets LevelEnded(), sets the phase back to
    // Simulation (which releases the aim and hides the speed buttons) and calls EndLevel(victory),
    // the level's own reaction; every later call does nothing, so that an agent may report an
    // outcome without asking first whether one was already decided.
    void End(bool victory);

    float RotXMin() const { return rotXMin; }
    float RotXMax() const { return rotXMax; }
    float RotYMin() const { return rotYMin; }
    float RotYMax() const { return rotYMax; }
    float SpeedLow() const { return speedLow; }
    float SpeedHigh() const { return speedHigh; }
    Player* GetPlayer() const { return player.Get(); }
    bool LevelEnded() const { return levelEnded; }
    // The outcome End decided; false while the level is undecided.
    bool Victory() const { return victory_; }
    const std::vector<platform::Ref<SpeedAgent>>& SpeedAgents() const { return speedAgents; }
    // The agent a player is shown the way to in stage `stage` (from 0) when the aim is empty:
    // the content's cueAgents entry for it, else the first listed speed agent; may be none.
    SpeedAgent* CueAgent(int stage) const;
    // The same for the stage under way, or the last one (the first before any).
    SpeedAgent* CueAgent() const;
    // Which time of this level the player may aim, from 0; -1 before the first.
    int AimingStage() const { return stage_; }
    // Seconds from the level's start within which every play of it decides, as the level states
    // it; 0 when it states none (the level bot then allows three times as long as doing nothing
    // takes).
    float PlayLimit() const { return playLimit; }
    // The seconds of play (waits for a tap left out) within which the level decides: its
    // playLimit, else kDefaultDecisionBound.
    float DecisionBound() const { return playLimit > 0 ? playLimit : kDefaultDecisionBound; }
    static constexpr float kDefaultDecisionBound = 120;
    // The agent that is the player's own (the race's runner), marked as such; may be none.
    SpeedAgent* OwnAgent() const { return ownAgent.Get(); }
    // The line the level's victory or loss panel reads; empty: the panel's own.
    const std::string& OutcomeLine(bool victory) const { return victory ? victoryLine : lossLine; }
    // The button a first-time player is shown (kSpeedUp, kSlowDown), or empty for no hint.
    const std::string& WinningButton() const { return winningButton; }

protected:
    // The level's own reaction to its end, called once by End (the phase is already Simulation):
    // its end animations, then Finish(delay) when the panel may follow.
    virtual void EndLevel(bool /*victory*/) {}
    // Hands control to the player: the phase becomes SpeedManipulation. Does nothing once the
    // level has ended, so that a scripted hand-over still under way cannot reopen the aim.
    void BeginAiming();
    // Asks the game manager for the end End decided: the panel (and on a victory the save)
    // delay seconds from now. Once a level; a call before End or a second one is refused with an
    // error in the log.
    void Finish(float delay);
    // Ends in the first frame, this one included, in which the primary pointer goes down.
    platform::Routine IWaitForTap();
    // An agent that moves at its speed factor is in speedAgents: the factor is 0 until the
    // simulation's start sets every listed one to 1, and an agent left out would never move.
    void RequireListed(const platform::ContentCheck& check, const std::string& field,
                       const SpeedAgent* agent) const;

    // Turns the player to (rotX, rotY) at playerRotationSpeed degrees a second.
    platform::Routine IDirectPlayer(float rotX, float rotY);
    // Moves the player to a world position and turns it, in T seconds.
    platform::Routine IDirectPlayer(platform::Vec3 pos, float rotX, float rotY, float T);

    platform::Ref<Player> player;
    float rotXMin = -30, rotXMax = 30;
    float rotYMin = -60, rotYMax = 60;

private:
    platform::Routine IDecideInTime();

    bool levelEnded = false;
    bool waitingForTap_ = false;
    bool victory_ = false;
    bool finished_ = false;
    int stage_ = -1;
    std::vector<platform::Ref<SpeedAgent>> speedAgents;
    std::vector<platform::Ref<SpeedAgent>> cueAgents;  // by stage
    platform::Ref<SpeedAgent> ownAgent;
    float playerRotationSpeed = 60;
    float speedLow = 0.3f;
    float speedHigh = 2;
    float playLimit = 0;
    std::string winningButton;
    std::string victoryLine;
    std::string lossLine;
};
