#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/io/Log.h"

namespace platform {
namespace {
constexpr int kVoices = 32;  // SDL_mixer's default of 8 is too few for a busy level
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024) != 0) {
        Log::Warn(std::string("No sound device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend);
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, float volume,
                             int voice) {
    if (!clip || clip->samples.empty()) return -1;
    auto it = chunks_.find(clip.get());
    if (it == chunks_.end()) {
        // The chunk points into the clip's samples; SDL_mixer does not copy or free them.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
        Mix_Chunk* chunk =
            Mix_QuickLoad_RAW(bytes, Uint32(clip->samples.size() * sizeof(std::int16_t)));
        if (!chunk) return -1;
        it = chunks_.emplace(clip.get(), Loaded{clip, chunk}).first;
    }
    int channel = Mix_PlayChannel(voice, it->second.chunk, 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return channel;
}

void MixerAudioBackend::Halt(int voice, const AudioClip& clip) {
    if (voice < 0) return;
    auto it = chunks_.find(&clip);
    // The voice may have ended and been given to another sound since.
    if (it != chunks_.end() && Mix_Playing(voice) && Mix_GetChunk(voice) == it->second.chunk)
        Mix_HaltChannel(voice);
}

}  // namespace platform
