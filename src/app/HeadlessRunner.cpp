#include "app/HeadlessRunner.h"

#include "app/Game.h"
#include "app/RunSession.h"
#include "platform/loop/Quit.h"

int RunHeadless(const Options& options, const FrameObserver& afterFrame) {
    Run run = Run::Begin(options);
    if (run.failure) return run.failure;
    RunSession* session = run.session.get();
    Game* game = run.game.get();

    const double dt = options.dt.value_or(1.0 / 60.0);
    const double seconds = options.seconds.value_or(Options::kDefaultSeconds);
    const std::int64_t frames = FixedStepFrames(seconds, dt);
    // The script follows the run's clock, which goes on while the game is paused (so that a
    // `show` comes after a `hide`); the trace stamps game time, which does not.
    std::int64_t frame = 0, played = 0;
    game->SetInputFeed([&] { session->ApplyScript(static_cast<double>(frame) * dt, *game); });
    for (; frame < frames && !session->TraceFailed() && !platform::Quit::Asked(); ++frame) {
        const double t = static_cast<double>(played) * dt;
        session->SetClock(t, frame + 1);
        if (game->RunFrame(static_cast<float>(dt))) ++played;
        if (afterFrame) afterFrame(*game, t);
    }
    session->SetClock(static_cast<double>(played) * dt, frame);
    game->Shutdown();
    return session->End();
}
