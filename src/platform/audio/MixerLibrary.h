// The SDL_mixer functions the sound device uses. On the desktop the library is loaded when the
// first device opens: it brings in MIDI, JACK and GLib, eighteen more libraries that would
// otherwise be mapped and linked before main in every run, the headless ones included.
#pragma once
#include <SDL_mixer.h>

namespace platform {

struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_HookMusic) HookMusic;

    // Loaded once; nullptr when the library or one of its functions is missing (the reason is
    // in SDL_GetError()).
    static const MixerLibrary* Get();
};

}  // namespace platform
