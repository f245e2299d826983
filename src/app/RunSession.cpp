/*
 * Sets up and closes down what surrounds a game: the script, sound and trace files, and the lock
 * on the data directory. Run::Begin opens the session, takes the lock and only then starts the
 * game; a step that fails sets the exit status and leaves the later ones out. The trace is
 * attached for the whole process, not to one object, so the session detaches it before its file
 * goes away. End is called once, at the end of a run, and decides the exit status.
 */
#include "app/RunSession.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/Game.h"
#include "platform/io/Trace.h"
#include "platform/render/Window.h"

// The trace comes last, so a script or sound file that fails has nothing attached to undo.
std::unique_ptr<RunSession> RunSession::Open(const Options& options, const std::string& dataDir,
                                             std::uint64_t seed) {
    // The constructor is private, which std::make_unique can't reach.
    std::unique_ptr<RunSession> session(new RunSession);
    if (options.script) {
        try {
            if (*options.script == "-") {
                session->script_ = platform::InputScript::Parse(std::cin, "<stdin>");
            } else {
                // A directory opens as a stream that reads nothing: it would run as an empty
                // script.
                std::error_code ec;
                // The overloads with `ec` report through it instead of throwing. A file_size that
                // fails returns the largest number there is, so the size test below counts only
                // when `ec` is clear.
                if (std::filesystem::is_directory(*options.script, ec)) {
                    std::cerr << "speedgame: the script " << *options.script
                              << " is a directory, not a file\n";
                    return nullptr;
                }
                // A file known to be too long is refused unread; other sources are read up to
                // the limit.
                if (std::filesystem::is_regular_file(*options.script, ec) &&
                    std::filesystem::file_size(*options.script, ec) >
                        platform::InputScript::kMaxBytes &&
                    !ec)
                    throw platform::InputScript::TooLong(*options.script);
                std::ifstream in(*options.script);
                if (in) session->script_ = platform::InputScript::Parse(in, *options.script);
                // Reading up to the end can leave a good stream in its failed state, so only a
                // file that did not open or a real read error is refused.
                if (!in.is_open() || in.bad()) {
                    std::cerr << "speedgame: cannot read the script " << *options.script << "\n";
                    return nullptr;
                }
            }
        } catch (const platform::InputScriptError& e) {
            std::cerr << "speedgame: " << e.what() << "\n";
            return nullptr;
        }
    }
    if (options.audioOut) {
        session->audioOut_ = std::make_unique<platform::WavWriter>(*options.audioOut);
        if (!session->audioOut_->Ok()) {
            std::cerr << "speedgame: cannot write the sound file " << *options.audioOut << "\n";
            return nullptr;
        }
    }
    if (!options.trace) return session;

    std::ostream* out = &std::cout;
    session->traceName_ = *options.trace == "-" ? "to standard output" : *options.trace;
    if (*options.trace != "-") {
        session->traceFile_.open(*options.trace);
        if (!session->traceFile_) {
            std::cerr << "speedgame: cannot write the trace " << session->traceName_ << "\n";
            return nullptr;
        }
        // The trace keeps this pointer. The file is a member of the session on the heap, so it
        // stays in place when the unique_ptr is handed on.
        out = &session->traceFile_;
    }
    platform::Trace::Attach(out);
    // From here the destructor has to detach the trace.
    session->traced_ = true;
    // The events before the first frame are stamped with frame 0, as the frames count from 1.
    platform::Trace::SetClock(0, 0);
    session->toTrace_.emplace([](platform::LogLevel level, const std::string& message) {
        platform::Trace::Emit("log", {{"level", platform::LogLevelName(level)}, {"msg", message}});
    });
    platform::Trace::Emit("start", {{"data_dir", dataDir}, {"seed", seed}});
    return session;
}

RunSession::~RunSession() {
    // The log sink goes first, so no log line is sent to a detached trace. The detaching comes
    // before the members are destroyed, among them the file the trace writes to.
    toTrace_.reset();
    if (traced_) platform::Trace::Attach(nullptr);
}

void RunSession::SetClock(double t, std::int64_t frame) { platform::Trace::SetClock(t, frame); }

// Element names are looked up when a command needs them, so a press lands where the element is at
// that moment.
void RunSession::ApplyScript(double t, Game& game) {
    if (script_)
        script_->Apply(
            t, [&](const std::string& name) { return game.Interface().ElementCentre(name); });
}

bool RunSession::TraceFailed() const { return traced_ && !platform::Trace::WriteError().empty(); }

int RunSession::End() {
    // Sent before TraceFailed is asked, so a failure to write this last event counts too. A failed
    // sound file does not end the function: both problems are told.
    platform::Trace::Emit("end");
    int status = 0;
    if (audioOut_ && !audioOut_->Close()) {
        std::cerr << "speedgame: cannot write the sound file " << audioOut_->Path() << "\n";
        status = 2;
    }
    if (!TraceFailed()) return status;
    std::cerr << "speedgame: cannot write the trace " << traceName_ << ": "
              << platform::Trace::WriteError() << "\n";
    return 2;
}

Run Run::Begin(const Options& options) {
    Game::Config config = Game::FromOptions(options);
    Run run;
    run.session = RunSession::Open(options, config.dataDir, config.seed);
    if (!run.session) {
        run.failure = 2;
        return run;
    }
    // A plain pointer into the session, which must outlive the game. Run declares the session
    // before the game, so the game is destroyed first.
    config.audioOut = run.session->AudioOut();
    std::error_code ec;
    std::filesystem::create_directories(config.dataDir, ec);
    std::string holder;
    run.lock = platform::DataDirLock::Take(config.dataDir, holder);
    if (!run.lock) {
        const std::string message = "Speed Game is already running with the data directory " +
                                    config.dataDir + ": " + holder +
                                    ". Close it first, or give this one another --data-dir.";
        std::cerr << "speedgame: " << message << "\n";
        if (!config.headless)
            platform::Window::ShowMessage("Speed Game is already running", message);
        // The trace is already open, so it still gets its `end` event and the sound file is
        // closed, though no game ran.
        run.session->End();
        run.failure = 4;
        return run;
    }
    run.game = Game::Start(config);
    if (!run.game) {
        run.session->End();
        run.failure = 3;
    }
    return run;
}

// A part of a step counts as a whole frame: 1 s at 0.3 s gives 4. The small amount taken off
// absorbs rounding: a quotient of 60.0000000001 gives 60 frames, not 61.
std::int64_t FixedStepFrames(double seconds, double dt) {
    return static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
}
