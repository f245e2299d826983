// Where sound sources send their samples. Sources keep their own state and timing (advanced by
// the game's unscaled time), so a run sounds the same as it reads in the trace whichever
// backend plays it.
#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip on a voice (the given one, or any free one for -1), once or looping without
    // a gap until told otherwise, and returns the voice, or -1 when it cannot play.
    virtual int Start(const std::shared_ptr<const AudioClip>& clip, float volume, int voice,
                      bool loop) = 0;
    // Stops the voice if it still plays that clip.
    virtual void Halt(int voice, const AudioClip& clip) = 0;
    // Lets the voice, if it still plays that clip, go on for `seconds` and then stop: how a
    // looping voice ends at the end of its current pass.
    virtual void EndAfter(int voice, const AudioClip& clip, float seconds) = 0;
    // Holds every voice where it is (paused), or lets them go on.
    virtual void SetPaused(bool paused) = 0;
};

// No device: nothing is heard, everything else behaves the same.
class SilentAudioBackend final : public AudioBackend {
public:
    int Start(const std::shared_ptr<const AudioClip>&, float, int, bool) override { return -1; }
    void Halt(int, const AudioClip&) override {}
    void EndAfter(int, const AudioClip&, float) override {}
    void SetPaused(bool) override {}
};

}  // namespace platform
