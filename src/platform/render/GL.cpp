/*
 * Expands the function table twice: once to define each pointer as null, once to fill it through
 * SDL.
 */
#include "platform/render/GL.h"

#include <SDL.h>

#include "platform/io/Log.h"

namespace platform::gl {

#define SPEEDGAME_GL_DEFINE(type, name) type name = nullptr;
SPEEDGAME_GL_FUNCTIONS(SPEEDGAME_GL_DEFINE)
#undef SPEEDGAME_GL_DEFINE

namespace {
// Changed only by SetEs; Load does not detect it.
bool es = false;
}

bool Load() {
    bool ok = true;
// A missing name does not stop the loading, so one run logs them all.
#define SPEEDGAME_GL_LOAD(type, name)                                 \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        Log::Error("OpenGL entry point missing: gl" #name);           \
        ok = false;                                                   \
    }
    SPEEDGAME_GL_FUNCTIONS(SPEEDGAME_GL_LOAD)
#undef SPEEDGAME_GL_LOAD
    return ok;
}

bool IsEs() { return es; }
void SetEs(bool value) { es = value; }

}  // namespace platform::gl
