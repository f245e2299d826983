#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/MixerLibrary.h"
#include "platform/io/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {
constexpr int kVoices = 32;  // SDL_mixer's default of 8 is too few for a busy level

// SDL_mixer adds the voices with saturation, so sounds that meet (a hit over the laser, the
// victory over the music) clip before any later stage could help. The voices are mixed at a
// quarter of their level instead, which keeps several loud sounds at once below full scale, and
// the limiter brings the sum back up to the sounds' own level without letting it clip.
constexpr int kHeadroom = 4;
constexpr float kCeiling = 0.9f * 32767;  // the loudest sample the limiter lets through
// The limiter's gain falls at once to what a sample needs and comes back over about 0.2 s.
constexpr float kRelease = 1.0f / (0.2f * AudioClip::kRate);

// Runs on the audio thread after the voices are mixed: samples are 16-bit, interleaved.
void Limit(void* state, Uint8* stream, int length) {
    float& gain = *static_cast<float*>(state);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / int(sizeof(std::int16_t));
    for (int frame = 0; frame + AudioClip::kChannels <= count; frame += AudioClip::kChannels) {
        float loudest = 0;
        for (int c = 0; c < AudioClip::kChannels; ++c)
            loudest = std::max(loudest, std::abs(float(samples[frame + c]) * kHeadroom));
        gain = std::min(gain + (1 - gain) * kRelease, 1.0f);
        if (loudest * gain > kCeiling) gain = kCeiling / loudest;
        for (int c = 0; c < AudioClip::kChannels; ++c)
            samples[frame + c] = std::int16_t(std::lround(samples[frame + c] * kHeadroom * gain));
    }
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
    // No changes allowed: the clips are handed over raw in this format, so SDL converts to
    // whatever the device runs at (48 kHz is common) instead of the clips playing too fast.
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix->OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr,
                             0) != 0) {
        Log::Warn(std::string("No sound device, playing silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(kVoices);
    mix->MasterVolume(MIX_MAX_VOLUME / kHeadroom);
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(*mix));
    mix->SetPostMix(Limit, &backend->limiterGain_);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    mix_.HaltChannel(-1);
    mix_.SetPostMix(nullptr, nullptr);
    for (auto& [key, loaded] : chunks_) mix_.FreeChunk(loaded.chunk);
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, float volume, int voice,
                             bool loop) {
    if (!clip || clip->Samples().empty()) return -1;
    auto it = chunks_.find(clip.get());
    if (it == chunks_.end()) {
        // The chunk points into the clip's samples; SDL_mixer does not copy or free them.
        auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples().data()));
        Mix_Chunk* chunk =
            mix_.QuickLoad_RAW(bytes, Uint32(clip->Samples().size() * sizeof(std::int16_t)));
        if (!chunk) return -1;
        it = chunks_.emplace(clip.get(), Loaded{clip, chunk}).first;
    }
    int channel = mix_.PlayChannel(voice, it->second.chunk, loop ? -1 : 0);
    if (channel < 0) return channel;
    mix_.Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    // A sound started while paused (a switch of the pause panel) waits for the game.
    if (paused_) mix_.Pause(channel);
    return channel;
}

bool MixerAudioBackend::Plays(int voice, const AudioClip& clip) const {
    if (voice < 0) return false;
    auto it = chunks_.find(&clip);
    return it != chunks_.end() && mix_.Playing(voice) && mix_.GetChunk(voice) == it->second.chunk;
}

void MixerAudioBackend::Halt(int voice, const AudioClip& clip) {
    if (Plays(voice, clip)) mix_.HaltChannel(voice);
}

void MixerAudioBackend::EndAfter(int voice, const AudioClip& clip, float seconds) {
    // An expiry of 0 ms would mean none at all.
    if (Plays(voice, clip))
        mix_.ExpireChannel(voice, std::max(1, static_cast<int>(seconds * 1000)));
}

void MixerAudioBackend::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        mix_.Pause(-1);
    else
        mix_.Resume(-1);
#ifdef __EMSCRIPTEN__
    // A context the player has not let out yet (no touch so far) stays suspended.
    EM_ASM(
        {
            var context = Module.SDL2 && Module.SDL2.audioContext;
            if (!context) return;
            if ($0)
                context.suspend();
            else if (Module.audioLetOut)
                context.resume();
        },
        paused);
#endif
}

}  // namespace platform
