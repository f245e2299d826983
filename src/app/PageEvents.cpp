#ifdef __EMSCRIPTEN__
#include "app/PageEvents.h"

#include <emscripten.h>

#include <string>

#include "app/Game.h"
#include "app/Presentation.h"
#include "platform/loop/Pause.h"

namespace {
Game* attached = nullptr;
}

void AttachPage(Game* game) { attached = game; }

// Called by the page's event listeners; nothing happens before a game plays.
extern "C" {
EMSCRIPTEN_KEEPALIVE void speedgame_page_hidden(int hidden) {
    if (attached) platform::Pause::Set(platform::PauseReason::Hidden, hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void speedgame_context_lost() {
    if (attached) attached->View().ContextLost();
}
EMSCRIPTEN_KEEPALIVE void speedgame_context_restored() {
    if (attached) attached->View().ContextRestored();
}
// "x y": the centre of the first active interface element of that name in canvas pixels
// (origin bottom left), or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* speedgame_element_centre(const char* name) {
    static std::string answer;
    answer.clear();
    if (!attached) return answer.c_str();
    if (const auto centre = attached->Interface().ElementCentre(name))
        answer = std::to_string(centre->x) + " " + std::to_string(centre->y);
    return answer.c_str();
}
}
#endif
