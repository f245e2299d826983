// The command line of speedgame.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Quality.h"

struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<int> level;
    std::optional<std::string> script;  // "-": standard input
    std::optional<double> dt;
    std::optional<double> seconds;
    std::optional<std::string> trace;     // "-": standard output
    std::optional<std::string> audioOut;  // a WAV file of what the mixer plays
    std::optional<unsigned long long> seed;
    int width = 720;
    int height = 1280;
    bool sized = false;  // --size was given: the window takes it as it is
    bool fullscreen = false;
    bool recording = false;
    bool gles = false;
    // None: auto with a window, high headless (screenshots look their best).
    std::optional<platform::QualityMode> quality;
    double slowFrames = 0;  // seconds added to each frame's measured time (tests of auto)
    bool checkContent = false;
    std::optional<std::string> drawIcon;  // write the game's icon there, --size wide, and exit
    // The level bot: search level N, write its scripts into solveOut (the working directory).
    std::optional<int> solve;
    std::optional<std::string> solveOut;
    std::optional<double> solveStep;
    bool help = false;
    bool version = false;

    // The longest run the options may ask for: over 190 days of frames at 60 a second.
    static constexpr long long kMostFrames = 1'000'000'000;
    // The longest frame step a run may take, in seconds; a windowed run clamps a stalled frame
    // to it too, so that the game is never thrown a step it cannot catch up.
    static constexpr double kLongestFrame = 0.1;
    // The shortest: ten thousand frames a second of game time, far finer than any display, so
    // that a run of the default length stays well under a million frames.
    static constexpr double kShortestFrame = 1e-4;
    // The game time of a headless run, and of each of the bot's plays, without --seconds.
    static constexpr double kDefaultSeconds = 60;

    // Throws OptionsError for an unknown option or a bad value.
    static Options Parse(const std::vector<std::string>& args);
    // The player's options first, then the developer's; dataDir: the default data directory
    // on this machine.
    static std::string Usage(const std::string& dataDir);
};

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
