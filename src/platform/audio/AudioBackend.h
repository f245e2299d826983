// Where sound sources send their sounds. Sources keep their own state and timing (advanced by
// the game's unscaled time), so a run sounds the same as it reads in the trace whichever
// backend plays it.
#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;  // 2 plays an octave up and twice as fast
        bool loop = false;
    };

    virtual ~AudioBackend() = default;
    // Starts a voice and returns its id (never the id of an earlier voice), or -1 when it cannot
    // play.
    virtual int Start(const Voice& voice) = 0;
    // Ends the voice with a short fade; an id that no longer plays is ignored.
    virtual void Stop(int voice) = 0;
    // Looping from now on, or playing to the end of the current pass and ending there.
    virtual void SetLoop(int voice, bool loop) = 0;
    // Holds every voice where it is (paused), or lets them go on.
    virtual void SetPaused(bool paused) = 0;
};

// No device: nothing is heard, everything else behaves the same.
class SilentAudioBackend final : public AudioBackend {
public:
    int Start(const Voice&) override { return -1; }
    void Stop(int) override {}
    void SetLoop(int, bool) override {}
    void SetPaused(bool) override {}
};

}  // namespace platform
