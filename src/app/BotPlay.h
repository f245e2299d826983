// One play of a level by the level bot, in this process and as a headless run plays it: a fresh
// Game, frames at a fixed step, and the pointer driven as a person would (the tap that starts
// the level, joystick drags onto an agent, presses of SLOW or FAST held for a while). The play
// stops as soon as the level's outcome is known and keeps what it fed as an input script.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/AssetStore.h"
#include "platform/input/InputScript.h"

class Game;

class BotPlay {
public:
    enum class Button { Slow, Fast };
    enum class Outcome { Undecided, Win, Loss };

    // A press of a speed button on one agent (its index in Result::agents), `at`
    // seconds after its stage began, held `hold` seconds (infinite: until the stage ends).
    struct Press {
        int agent = 0;
        Button button = Button::Slow;
        double at = 0;
        double hold = 0;
    };
    // The presses of each stage (each time the player may aim), in order of time.
    using Plan = std::vector<std::vector<Press>>;

    struct Setup {
        std::string contentDir;
        // Shared by the plays so that the content is read once; none: each play reads it.
        std::shared_ptr<platform::AssetStore> content;
        // Each play gets a fresh, empty data directory under this one and removes it after.
        std::string dataRoot;
        int level = 1;
        std::uint64_t seed = 1;
        double dt = 1.0 / 60.0;
        double seconds = 60;  // a play without an outcome by then is undecided
        double tapAt = 0.5;
        int width = 720;
        int height = 1280;
    };

    struct Result {
        Outcome outcome = Outcome::Undecided;
        double endTime = 0;  // when the outcome was known, else the end of the play
        // Each stage's start and end (the end of the play if it had not ended).
        std::vector<double> stageStarts;
        std::vector<double> stageEnds;
        // Whether every press of the plan was made as planned; else why not.
        bool feasible = true;
        std::string why;
        // When each made press's agent was first under the aim (its drag done).
        std::vector<double> aimedAt;
        // The agents that can be aimed at, by name: the level's listed speed agents, then
        // any other speed agent in the level.
        std::vector<std::string> agents;
        // The agents whose speed a press changed, by name, in order of the presses.
        std::vector<std::string> changed;
        std::string levelTemplate;  // the level's template, as the trace names it
        double playLimit = 0;       // the level's stated limit of a play (LevelSetup)
        int lap = 1;                // the level's lap through the templates
        // The last press was still held when its stage or the play ended: a longer hold plays
        // the same.
        bool heldToEnd = false;
        std::string script;  // what the bot fed, in the input-script format
        std::int64_t frames = 0;
    };

    // Plays the plan; a press that cannot be made as planned (its agent not aimed in time, its
    // stage over) stops the play as not feasible.
    static Result Play(const Setup& setup, const Plan& plan);
    // Plays an input script instead (a committed solution), judged the same way.
    static Result Play(const Setup& setup, platform::InputScript script);

    // Plays that agree up to the start of one stage: the game is built and played once to
    // there, and each plan goes on from that moment in a process forked for it, so that the
    // part they share is not played again (the old man's walk starts 3.3 s in).
    class Trunk {
    public:
        // Plays `before` until stage `stage` (counted from 0) has begun. The setup must outlive
        // the trunk, and no other play may run in this process while it lives.
        Trunk(const Setup& setup, const Plan& before, std::size_t stage);
        ~Trunk();
        Trunk(const Trunk&) = delete;
        Trunk& operator=(const Trunk&) = delete;
        // Whether the play got there (it may have ended first).
        bool Reached() const;
        // `plan` played on from there; it must agree with `before` until the stage. Throws
        // std::runtime_error when the forked play cannot run or did not finish.
        Result Branch(const Plan& plan);

    private:
        struct Paused;
        std::unique_ptr<Paused> paused_;
    };

    // The level list of the main scene: template names in level order.
    static std::vector<std::string> LevelTemplates(const Setup& setup);

    static const char* ButtonName(Button b) { return b == Button::Slow ? "SLOW" : "FAST"; }
    static const char* OutcomeName(Outcome o);
};
