#include "app/HeadlessRunner.h"

#include "app/Game.h"
#include "app/RunSession.h"

int RunHeadless(const Options& options) {
    Run run = Run::Begin(options, /*headless=*/true);
    if (run.failure) return run.failure;
    RunSession* session = run.session.get();
    Game* game = run.game.get();

    const double dt = options.dt.value_or(1.0 / 60.0);
    const double seconds = options.seconds.value_or(Options::kDefaultSeconds);
    const std::int64_t frames = FixedStepFrames(seconds, dt);
    std::int64_t frame = 0;
    game->SetInputFeed([&] { session->ApplyScript(static_cast<double>(frame) * dt, *game); });
    for (; frame < frames && !session->TraceFailed(); ++frame) {
        session->SetClock(static_cast<double>(frame) * dt, frame + 1);
        game->RunFrame(static_cast<float>(dt));
    }
    session->SetClock(static_cast<double>(frame) * dt, frame);
    game->Shutdown();
    return session->End();
}
