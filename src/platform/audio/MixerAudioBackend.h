// Plays through the sound device with SDL_mixer: one mixer channel a voice, the sum limited
// so that sounds that meet do not clip.
#pragma once
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

struct MixerLibrary;

class MixerAudioBackend final : public AudioBackend {
public:
    // nullptr (and a log line) when there is no sound device: the caller keeps the silent one.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    int Start(const std::shared_ptr<const AudioClip>& clip, float volume, int voice,
              bool loop) override;
    void Halt(int voice, const AudioClip& clip) override;
    void EndAfter(int voice, const AudioClip& clip, float seconds) override;
    // In the browser the page's audio context is suspended too, so that it makes no sound and
    // costs nothing while the page is out of sight.
    void SetPaused(bool paused) override;

private:
    explicit MixerAudioBackend(const MixerLibrary& mix) : mix_(mix) {}
    struct Loaded {
        std::shared_ptr<const AudioClip> clip;  // keeps the samples the chunk points into
        Mix_Chunk* chunk;
    };
    // Whether the voice still plays that clip: it may have ended and gone to another sound.
    bool Plays(int voice, const AudioClip& clip) const;
    const MixerLibrary& mix_;
    std::map<const AudioClip*, Loaded> chunks_;
    float limiterGain_ = 1;  // the audio thread's alone, once the device plays
    bool paused_ = false;
};

}  // namespace platform
