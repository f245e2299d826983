#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/io/Log.h"

namespace platform {
namespace {
constexpr int kVoices = 32;  // SDL_mixer's default of 8 is too few for a busy level
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    // No changes allowed: the clips are handed over raw in this format, so SDL converts to
    // whatever the device runs at (48 kHz is common) instead of the clips playing too fast.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr,
                            0) != 0) {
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

int MixerAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, float volume, int voice,
                             bool loop) {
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
    int channel = Mix_PlayChannel(voice, it->second.chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return channel;
}

bool MixerAudioBackend::Plays(int voice, const AudioClip& clip) const {
    if (voice < 0) return false;
    auto it = chunks_.find(&clip);
    return it != chunks_.end() && Mix_Playing(voice) && Mix_GetChunk(voice) == it->second.chunk;
}

void MixerAudioBackend::Halt(int voice, const AudioClip& clip) {
    if (Plays(voice, clip)) Mix_HaltChannel(voice);
}

void MixerAudioBackend::EndAfter(int voice, const AudioClip& clip, float seconds) {
    // An expiry of 0 ms would mean none at all.
    if (Plays(voice, clip)) Mix_ExpireChannel(voice, std::max(1, static_cast<int>(seconds * 1000)));
}

}  // namespace platform
