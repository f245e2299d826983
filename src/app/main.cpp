// speedgame: the windowed game by default; --headless runs it from a script with a trace.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "app/Icon.h"
#include "app/Options.h"
#include "app/Solver.h"
#include "app/WindowedRunner.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/io/DataDir.h"
#include "platform/io/Log.h"

int main(int argc, char** argv) {
    // A reader that goes away (`--trace - | head`) is a write error to report after saving,
    // not a signal that ends the run before it saves.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionsError& e) {
        std::cerr << "speedgame: " << e.what() << "\n"
                  << Options::Usage(platform::DataDir::UserDefault());
        return 2;
    }
    if (options.help) {
        std::cout << Options::Usage(platform::DataDir::UserDefault());
        return 0;
    }
    if (options.version) {
        std::cout << "speedgame " << SPEEDGAME_VERSION << "\n";
        return 0;
    }
    if (options.checkContent)
        return CheckContent(options.contentDir.value_or(Game::DefaultContentDir()), std::cout);

    platform::ScopedLogSink toStderr([](platform::LogLevel level, const std::string& message) {
        if (level != platform::LogLevel::Info)
            std::cerr << platform::LogLevelName(level) << ": " << message << "\n";
    });
    // A level's template is loaded when the level is first played, so its faults can surface
    // in the middle of a run: the same clear failure as at the start.
    try {
        if (options.drawIcon)
            return WriteIconFile(
                platform::AssetStore(options.contentDir.value_or(Game::DefaultContentDir()))
                    .ContentDirs(),
                options.width, *options.drawIcon);
        if (options.solve) return RunSolve(options);
        if (options.headless) return RunHeadless(options);
        return RunWindowed(options);
    } catch (const platform::ContentError& e) {
        platform::Log::Error(std::string("bad content: ") + e.what());
        return 3;
    }
}
