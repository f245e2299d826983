#include "app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop;
    EM_ASM({ Module.mainLoopRunning = false; });
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    // Frames follow the display's refresh (requestAnimationFrame); main returns meanwhile.
    emscripten_set_main_loop_arg(Step, new Loop{std::move(frame), std::move(finish)}, 0, 0);
    // The page tells a game that plays from one that ended at once (bad options or content).
    EM_ASM({ Module.mainLoopRunning = true; });
    return 0;
}

#else

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

#endif
