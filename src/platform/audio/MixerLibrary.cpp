#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build links the library into the page.
const MixerLibrary* Load() {
    static const MixerLibrary linked{&Mix_OpenAudioDevice, &Mix_CloseAudio, &Mix_HookMusic};
    return &linked;
}
#else
template <class Fn>
bool Resolve(void* library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
    return fn != nullptr;
}

const MixerLibrary* Load() {
    // Kept loaded for the rest of the run: the audio thread may still be in it at exit.
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!library) return nullptr;
    static MixerLibrary loaded;
    MixerLibrary& m = loaded;
    if (Resolve(library, "Mix_OpenAudioDevice", m.OpenAudioDevice) &&
        Resolve(library, "Mix_CloseAudio", m.CloseAudio) &&
        Resolve(library, "Mix_HookMusic", m.HookMusic))
        return &loaded;
    return nullptr;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    // A failure is kept too: later calls return null without another try.
    static const MixerLibrary* library = Load();
    return library;
}

}  // namespace platform
