#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Game.h"
#include "platform/input/InputScript.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

int RunHeadless(const Options& options) {
    std::optional<platform::InputScript> script;
    if (options.script) {
        try {
            if (*options.script == "-") {
                script = platform::InputScript::Parse(std::cin, "<stdin>");
            } else {
                std::ifstream in(*options.script);
                if (!in) {
                    std::cerr << "speedgame: cannot read the script " << *options.script << "\n";
                    return 2;
                }
                script = platform::InputScript::Parse(in, *options.script);
            }
        } catch (const platform::InputScriptError& e) {
            std::cerr << "speedgame: " << e.what() << "\n";
            return 2;
        }
    }

    std::ofstream traceFile;
    if (options.trace && *options.trace != "-") {
        traceFile.open(*options.trace);
        if (!traceFile) {
            std::cerr << "speedgame: cannot write the trace " << *options.trace << "\n";
            return 2;
        }
    }
    std::ostream* traceOut = options.trace ? (*options.trace == "-" ? &std::cout : &traceFile) : nullptr;
    platform::Trace::Attach(traceOut);
    struct Detach {
        ~Detach() { platform::Trace::Attach(nullptr); }
    } detach;
    platform::Trace::SetClock(0, 0);
    platform::ScopedLogSink toTrace([](platform::LogLevel level, const std::string& message) {
        platform::Trace::Emit("log", {{"level", platform::LogLevelName(level)}, {"msg", message}});
    });

    Game::Config config = Game::FromOptions(options);
    config.headless = true;
    platform::Trace::Emit("start", {{"data_dir", config.dataDir}, {"seed", config.seed}});

    std::unique_ptr<Game> game = Game::Start(config);
    if (!game) return 3;

    const double dt = options.dt.value_or(1.0 / 60.0);
    const double seconds = options.seconds.value_or(60.0);
    // Frame n starts at n * dt: computed, not summed, so long runs do not drift.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
    std::int64_t frame = 0;
    game->SetInputFeed([&] {
        if (script)
            script->Apply(static_cast<double>(frame) * dt,
                          [&](const std::string& name) { return game->Interface().ElementCentre(name); });
    });
    for (; frame < frames; ++frame) {
        platform::Trace::SetClock(static_cast<double>(frame) * dt, frame + 1);
        game->RunFrame(static_cast<float>(dt));
    }
    platform::Trace::SetClock(static_cast<double>(frames) * dt, frames);
    game->Shutdown();
    platform::Trace::Emit("end");
    return 0;
}
