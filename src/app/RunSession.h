// What the command line adds to a run, windowed or headless alike: the input script that
// drives it, the JSON-lines trace it writes and the sound file it records.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/audio/WavWriter.h"
#include "platform/input/InputScript.h"
#include "platform/io/DataDirLock.h"
#include "platform/io/Log.h"

class Game;

class RunSession {
public:
    // The session the options ask for, or nullptr after telling standard error why (the run
    // then ends with status 2). The trace, when asked for, starts with the `start` event.
    static std::unique_ptr<RunSession> Open(const Options& options, const std::string& dataDir,
                                            std::uint64_t seed);
    // Detaches the trace.
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // What the trace stamps on its events: game time `t` in frame `frame` (the first is 1).
    void SetClock(double t, std::int64_t frame);
    // Feeds the script's commands due by game time `t`.
    void ApplyScript(double t, Game& game);
    // True once the trace could not be written: the run then ends as soon as it can.
    bool TraceFailed() const;
    // The sound file the run records (--audio-out), or nullptr.
    platform::WavWriter* AudioOut() const { return audioOut_.get(); }
    // The trace's last event; the sound file is closed. Returns the run's exit status: 0, or 2
    // (after telling standard error why) when the trace or the sound file could not be written
    // in full.
    int End();

private:
    RunSession() = default;

    std::optional<platform::InputScript> script_;
    std::ofstream traceFile_;
    std::string traceName_;  // for messages
    std::optional<platform::ScopedLogSink> toTrace_;
    bool traced_ = false;
    std::unique_ptr<platform::WavWriter> audioOut_;
};

// The start of a run, windowed or headless: its session, then its game (destroyed first, so its
// last log lines still reach the trace).
// A run holds its data directory's lock from before the game reads anything there until after it
// last saved: a second copy on the same directory is refused (status 4) and writes nothing there.
struct Run {
    std::optional<platform::DataDirLock> lock;  // first: let go last
    std::unique_ptr<RunSession> session;
    std::unique_ptr<Game> game;
    // Else the exit status: 2 for the script or trace, 3 for the content, 4 when another copy
    // of the game runs on the data directory.
    int failure = 0;

    // Windowed or headless as options.headless says.
    static Run Begin(const Options& options);
};

// The frames of a run of `seconds` at the fixed step `dt`, windowed or headless alike. Frame n
// starts at n * dt: computed, not summed, so long runs do not drift.
std::int64_t FixedStepFrames(double seconds, double dt);
