// The level bot's search: plays a level many times in one process (BotPlay), trying what a
// person can do in each stage (which agent, which button, when to press and how long to hold,
// one or two presses), and measures the windows of press times that win and lose and how fair
// the level is.
#pragma once
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/BotPlay.h"
#include "app/Options.h"

class Solver {
public:
    // How far the search goes.
    struct Limits {
        double step = 0.1;  // seconds between tried press times
        // A stage whose presses at every `step` would need more plays than this (every hold of
        // every press time of every agent and button) is searched with a longer step.
        int stagePlays = 1000;
        // Hold times tried for every press (infinity: until the stage ends).
        std::vector<double> holds{
            0.1, 0.25, 0.5, 1, 1.5, 2, 2.5, 3, 4, 6, std::numeric_limits<double>::infinity()};
        // Two presses a stage on a coarser grid, at most this many plays (0: none).
        int twoPressPlays = 200;
        double twoPressStep = 0.5;
        std::vector<double> twoPressHolds{0.5, 1.5, std::numeric_limits<double>::infinity()};
        // Seconds a play may last beyond doing nothing's end (and up to three times it)
        // before it counts as undecided.
        double longer = 10;
        // Processes that play at once (plays in one process run one after the other).
        int processes = 2;
    };

    // Outcomes of one agent and button: rows of press times, columns of holds.
    struct Grid {
        double stageStart = 0;
        int agent = 0;
        BotPlay::Button button = BotPlay::Button::Slow;
        double aimedAt = 0;  // the earliest press time, once the agent is under the aim
        std::vector<double> times;
        std::vector<double> holds;
        std::vector<std::vector<BotPlay::Outcome>> outcomes;  // [time][hold]
        // The widest run of press times that win with some hold, in seconds, and its ends.
        double widest = 0, widestFrom = 0, widestTo = 0;
        // Undecided: played to the bound without an end; not playable: the press could not be
        // made (the agent out of reach of the aim by then).
        int wins = 0, losses = 0, undecided = 0, notPlayable = 0;
    };

    struct Stage {
        double start = 0, end = 0;  // as the stage played when nothing was pressed in it
        BotPlay::Plan before;       // what the bot did in the stages before this one
        double step = 0;            // seconds between the press times tried
        std::vector<Grid> grids;
        std::vector<std::string> unreachable;  // agents the aim never found
        int twoPressTried = 0, twoPressWins = 0, twoPressLosses = 0, twoPressUndecided = 0;
    };

    struct Report {
        int level = 1;
        std::string levelTemplate;
        int lap = 1;
        std::vector<std::string> agents;
        BotPlay::Outcome nothing = BotPlay::Outcome::Undecided;
        double nothingEnd = 0;
        double playSeconds = 0;  // game time after which a play counts as undecided
        std::vector<Stage> stages;
        // Fairness.
        double widest = 0;
        int presses = 0, wins = 0;
        int undecided = 0;  // plays of every stage, one press or two, without an end in time
        bool nothingLoses = false, slowMatters = false, fastMatters = false, pressCanLose = false;
        // A win found and played again (its script written).
        bool Winnable() const { return !winScript.empty(); }
        bool Losable() const { return nothingLoses || pressCanLose; }
        // Every play decides within playSeconds: a level a player can stall is not fair.
        bool Fair() const {
            return nothingLoses && widest >= 0.5 && pressCanLose && Winnable() && undecided == 0;
        }
        // The plays behind the scripts and figures.
        std::string winScript, loseScript, winWhat, loseWhat;
        int plays = 0;
        double seconds = 0;  // wall-clock time of the search
    };

    // The plays share one load of the content (the setup's, else their own).
    static Report Solve(BotPlay::Setup setup, const Limits& limits);
    static void Print(const Report& report, const BotPlay::Setup& setup, std::ostream& out);
    // The outcome that a grid's cell stands for when that press was played.
    static BotPlay::Outcome OutcomeAt(const Grid& grid, double at, double hold);
};

// speedgame --solve LEVEL: prints the report and writes the two scripts; returns the exit status.
int RunSolve(const Options& options);
