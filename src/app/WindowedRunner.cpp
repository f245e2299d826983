#include "app/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "app/Game.h"
#include "app/Presentation.h"
#include "app/RunSession.h"
#include "platform/core/Screen.h"
#include "platform/input/SdlInputSource.h"
#include "platform/io/Log.h"

namespace {
// A stalled frame (a dragged window, a breakpoint) must not throw the game a huge step.
constexpr double kLongestFrame = 0.1;
}  // namespace

int RunWindowed(const Options& options) {
    Run run = Run::Begin(options, /*headless=*/false);
    if (run.failure) return run.failure;
    RunSession* session = run.session.get();
    Game* game = run.game.get();
    platform::Window* window = game->View().GetWindow();
    if (!window) {
        platform::Log::Error("Cannot open a window (see above); --headless runs without one");
        session->End();
        return 1;
    }

    platform::SdlInputSource input;
    bool running = true;
    double gameTime = 0;
    game->SetInputFeed([&] {
        session->ApplyScript(gameTime, *game);
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                platform::Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
            running = input.Handle(e, window->DrawableWidth(), window->DrawableHeight(),
                                   window->PixelsPerPoint()) &&
                      running;
        }
    });

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 begin = SDL_GetPerformanceCounter();
    Uint64 last = begin;
    std::int64_t frames = 0;
    while (running && (!options.seconds || gameTime < *options.seconds)) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt =
            options.dt.value_or(std::min(kLongestFrame, double(now - last) / double(frequency)));
        last = now;
        session->SetClock(gameTime, frames + 1);
        game->RunFrame(static_cast<float>(dt));
        gameTime += dt;
        ++frames;
    }
    double wall = double(SDL_GetPerformanceCounter() - begin) / double(frequency);
    session->SetClock(gameTime, frames);
    game->Shutdown();
    session->End();
    std::cerr << "speedgame: " << frames << " frames in " << wall << " s ("
              << (wall > 0 ? double(frames) / wall : 0.0) << " frames a second)\n";
    return 0;
}
