// The SDL_mixer functions the sound device uses. On the desktop the library is loaded when the
// first device opens: it brings in MIDI, JACK and GLib, eighteen more libraries that would
// otherwise be mapped and linked before main in every run, the headless ones included.
#pragma once
#include <SDL_mixer.h>

namespace platform {

struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_MasterVolume) MasterVolume;
    decltype(&Mix_SetPostMix) SetPostMix;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GetChunk) GetChunk;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_ExpireChannel) ExpireChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;

    // Loaded once; nullptr when the library or one of its functions is missing (the reason is
    // in SDL_GetError()).
    static const MixerLibrary* Get();
};

}  // namespace platform
