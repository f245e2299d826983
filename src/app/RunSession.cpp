#include "app/RunSession.h"

#include <cmath>
#include <iostream>

#include "app/Game.h"
#include "platform/io/Trace.h"

std::unique_ptr<RunSession> RunSession::Open(const Options& options, const std::string& dataDir,
                                             std::uint64_t seed) {
    std::unique_ptr<RunSession> session(new RunSession);
    if (options.script) {
        try {
            if (*options.script == "-") {
                session->script_ = platform::InputScript::Parse(std::cin, "<stdin>");
            } else {
                std::ifstream in(*options.script);
                if (!in) {
                    std::cerr << "speedgame: cannot read the script " << *options.script << "\n";
                    return nullptr;
                }
                session->script_ = platform::InputScript::Parse(in, *options.script);
            }
        } catch (const platform::InputScriptError& e) {
            std::cerr << "speedgame: " << e.what() << "\n";
            return nullptr;
        }
    }
    if (!options.trace) return session;

    std::ostream* out = &std::cout;
    if (*options.trace != "-") {
        session->traceFile_.open(*options.trace);
        if (!session->traceFile_) {
            std::cerr << "speedgame: cannot write the trace " << *options.trace << "\n";
            return nullptr;
        }
        out = &session->traceFile_;
    }
    platform::Trace::Attach(out);
    session->traced_ = true;
    platform::Trace::SetClock(0, 0);
    session->toTrace_.emplace([](platform::LogLevel level, const std::string& message) {
        platform::Trace::Emit("log", {{"level", platform::LogLevelName(level)}, {"msg", message}});
    });
    platform::Trace::Emit("start", {{"data_dir", dataDir}, {"seed", seed}});
    return session;
}

RunSession::~RunSession() {
    toTrace_.reset();
    if (traced_) platform::Trace::Attach(nullptr);
}

void RunSession::SetClock(double t, std::int64_t frame) { platform::Trace::SetClock(t, frame); }

void RunSession::ApplyScript(double t, Game& game) {
    if (script_)
        script_->Apply(
            t, [&](const std::string& name) { return game.Interface().ElementCentre(name); });
}

void RunSession::End() { platform::Trace::Emit("end"); }

Run Run::Begin(const Options& options, bool headless) {
    Game::Config config = Game::FromOptions(options);
    config.headless = headless;
    Run run;
    run.session = RunSession::Open(options, config.dataDir, config.seed);
    if (!run.session) {
        run.failure = 2;
        return run;
    }
    run.game = Game::Start(config);
    if (!run.game) {
        run.session->End();
        run.failure = 3;
    }
    return run;
}

std::int64_t FixedStepFrames(double seconds, double dt) {
    return static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
}
