#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build links the library into the page.
const MixerLibrary* Load() {
    static const MixerLibrary linked{&Mix_OpenAudioDevice, &Mix_CloseAudio,  &Mix_AllocateChannels,
                                     &Mix_MasterVolume,    &Mix_SetPostMix,  &Mix_QuickLoad_RAW,
                                     &Mix_FreeChunk,       &Mix_PlayChannel, &Mix_Volume,
                                     &Mix_Playing,         &Mix_GetChunk,    &Mix_HaltChannel,
                                     &Mix_ExpireChannel,   &Mix_Pause,       &Mix_Resume};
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
        Resolve(library, "Mix_AllocateChannels", m.AllocateChannels) &&
        Resolve(library, "Mix_MasterVolume", m.MasterVolume) &&
        Resolve(library, "Mix_SetPostMix", m.SetPostMix) &&
        Resolve(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
        Resolve(library, "Mix_FreeChunk", m.FreeChunk) &&
        Resolve(library, "Mix_PlayChannel", m.PlayChannel) &&
        Resolve(library, "Mix_Volume", m.Volume) && Resolve(library, "Mix_Playing", m.Playing) &&
        Resolve(library, "Mix_GetChunk", m.GetChunk) &&
        Resolve(library, "Mix_HaltChannel", m.HaltChannel) &&
        Resolve(library, "Mix_ExpireChannel", m.ExpireChannel) &&
        Resolve(library, "Mix_Pause", m.Pause) && Resolve(library, "Mix_Resume", m.Resume))
        return &loaded;
    return nullptr;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get() {
    static const MixerLibrary* library = Load();
    return library;
}

}  // namespace platform
