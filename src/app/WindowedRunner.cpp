#include "app/WindowedRunner.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "app/FramePacer.h"
#include "app/Game.h"
#include "app/MainLoop.h"
#include "app/PageEvents.h"
#include "app/Presentation.h"
#include "app/RunSession.h"
#include "platform/core/Screen.h"
#include "platform/input/SdlInputSource.h"
#include "platform/io/Log.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Quit.h"
#include "progress/Settings.h"

#ifndef __EMSCRIPTEN__
namespace {
// A window out of sight (minimised, hidden) or without the focus pauses the game, which saves
// at once, as a page out of sight does (the page tells that itself, app/PageEvents).
void FollowWindow(const SDL_WindowEvent& e) {
    using platform::Pause;
    using platform::PauseReason;
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Pause::Set(PauseReason::Hidden, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            Pause::Set(PauseReason::Hidden, false);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Pause::Set(PauseReason::Unfocused, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Pause::Set(PauseReason::Unfocused, false);
            break;
        default:
            break;
    }
}
}  // namespace
#endif

namespace {
// The loop's state, held by the frame closures (the browser calls them after RunWindowed
// returns).
struct State {
    Options options;
    Run run;
    platform::Window* window;
    platform::SdlInputSource input;
    bool running = true;
    double gameTime = 0;    // stands still while the game is paused
    double scriptTime = 0;  // the run's clock, which does not
    std::int64_t frames = 0;
    std::int64_t played = 0;  // frames that were not paused
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 begin = SDL_GetPerformanceCounter();
    Uint64 last = begin;
    FramePacer pacer;
};

#ifndef __EMSCRIPTEN__
// While paused a window waits for the next event, this long at most, instead of drawing at the
// display's rate: a paused or hidden game costs nothing.
constexpr int kPausedWaitMs = 100;

// F11 and Alt+Enter switch full screen; the settings file keeps the choice.
bool IsFullscreenKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    return key == SDLK_F11 || (key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

void FollowSettings(const SDL_Event& e, platform::Window& w) {
    Settings& settings = Settings::Current();
    if (IsFullscreenKey(e)) {
        w.SetFullscreen(!w.Fullscreen());
        settings.fullscreen = w.Fullscreen();
        Settings::SaveIfChanged();
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
               w.Windowed()) {
        settings.windowSize = std::pair(w.Width(), w.Height());  // saved with the run's end
    }
}

// The run that plays, for the last save when the display goes.
State* playing = nullptr;
#endif
}  // namespace

int RunWindowed(const Options& options) {
#ifndef __EMSCRIPTEN__
    platform::Window::OnDisplayLost([] {
        if (!playing) return false;
        playing->run.game->Shutdown();
        playing->run.session->End();
        return true;
    });
#endif
    Run run = Run::Begin(options);
    if (run.failure) return run.failure;
    platform::Window* window = run.game->View().GetWindow();
    if (!window) {
        platform::Log::Error("Cannot open the game's window (see above)");
        run.session->End();
        return 1;
    }
    auto s = std::make_shared<State>(State{options, std::move(run), window, {}});
    const double refresh =
        window->RefreshRate() > 0 ? window->RefreshRate() : FramePacer::kDefaultRefresh;
    s->pacer.SetRefresh(window->SoftwareRenderer() ? std::min(refresh, FramePacer::kSoftwareRefresh)
                                                   : refresh);
#ifdef __EMSCRIPTEN__
    AttachPage(s->run.game.get());
#else
    playing = s.get();
#endif
    s->run.game->SetInputFeed([state = s.get()] {
        state->run.session->ApplyScript(state->scriptTime, *state->run.game);
        for (SDL_Event e; SDL_PollEvent(&e);) {
            platform::Window* w = state->window;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                platform::Screen::SetSize(w->DrawableWidth(), w->DrawableHeight());
#ifndef __EMSCRIPTEN__
            if (e.type == SDL_WINDOWEVENT) FollowWindow(e.window);
            FollowSettings(e, *w);
#endif
            state->running = state->input.Handle(e, w->DrawableWidth(), w->DrawableHeight(),
                                                 w->PixelsPerPoint()) &&
                             state->running;
        }
    });

    // With --dt the run ends on the headless run's frame and stamps the same times, so both
    // write the same trace.
    const std::optional<std::int64_t> lastFrame =
        options.dt && options.seconds
            ? std::optional(FixedStepFrames(*options.seconds, *options.dt))
            : std::nullopt;
    auto frame = [s, lastFrame] {
        if (!s->running || s->run.session->TraceFailed() || platform::Quit::Asked()) return false;
        if (lastFrame ? s->frames >= *lastFrame
                      : s->options.seconds && s->gameTime >= *s->options.seconds)
            return false;
#ifndef __EMSCRIPTEN__
        // Frames at the display's rate at most (the page's come at it by themselves); a run at a
        // fixed step (a replay, a test) goes as fast as it can.
        if (!s->options.dt) {
            if (platform::Pause::Active()) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
            s->pacer.Wait();
        }
#endif
        Uint64 now = SDL_GetPerformanceCounter();
        const double wall = double(now - s->last) / double(s->frequency);
        // A stalled frame (a dragged window, a breakpoint) must not throw the game a huge step;
        // only game time is clamped: real-time waits (the periodic save) follow the wall clock.
        double dt = s->options.dt.value_or(std::min(Options::kLongestFrame, wall));
        double real = s->options.dt ? dt : wall;
        s->last = now;
        s->run.session->SetClock(s->gameTime, s->frames + 1);
        const bool played = s->run.game->RunFrame(static_cast<float>(dt), real);
        ++s->frames;
        s->played += played;
        s->scriptTime = s->options.dt ? double(s->frames) * *s->options.dt : s->scriptTime + dt;
        if (played)
            s->gameTime = s->options.dt ? double(s->played) * *s->options.dt : s->gameTime + dt;
        return true;
    };
    auto finish = [s] {
        double wall = double(SDL_GetPerformanceCounter() - s->begin) / double(s->frequency);
        s->run.session->SetClock(s->gameTime, s->frames);
#ifdef __EMSCRIPTEN__
        AttachPage(nullptr);
#else
        playing = nullptr;
#endif
        s->run.game->Shutdown();
        const int status = s->run.session->End();
        std::cerr << "speedgame: " << s->frames << " frames in " << wall << " s ("
                  << (wall > 0 ? double(s->frames) / wall : 0.0) << " frames a second)\n";
        return status;
    };
    return RunMainLoop(std::move(frame), std::move(finish));
}
