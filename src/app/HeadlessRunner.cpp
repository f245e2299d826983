#include "app/HeadlessRunner.h"

#include <cmath>

#include "app/Game.h"
#include "app/RunSession.h"

int RunHeadless(const Options& options) {
    Run run = Run::Begin(options, /*headless=*/true);
    if (run.failure) return run.failure;
    RunSession* session = run.session.get();
    Game* game = run.game.get();

    const double dt = options.dt.value_or(1.0 / 60.0);
    const double seconds = options.seconds.value_or(60.0);
    // Frame n starts at n * dt: computed, not summed, so long runs do not drift.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds / dt - 1e-9));
    std::int64_t frame = 0;
    game->SetInputFeed([&] { session->ApplyScript(static_cast<double>(frame) * dt, *game); });
    for (; frame < frames; ++frame) {
        session->SetClock(static_cast<double>(frame) * dt, frame + 1);
        game->RunFrame(static_cast<float>(dt));
    }
    session->SetClock(static_cast<double>(frames) * dt, frames);
    game->Shutdown();
    session->End();
    return 0;
}
