// The game's mixer: plays voices of clips at any rate and pitch into one stereo output at
// 44.1 kHz, 16-bit, the same samples whether a sound device or a file takes them. Nothing it does
// steps: a stopped voice fades out over 10 ms, a restarted source fades its old voice while the
// new one starts, a pause fades everything out and holds it (and back in), and the sum passes a
// look-ahead limiter that keeps its true peak under -1.5 dB without clipping. The game's
// thread starts and stops voices while the device's thread renders: both take the one lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Limiter.h"

namespace platform {

class Mixer final : public AudioBackend {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // Voices heard at once; a start beyond them ends the oldest voice that does not loop.
    static constexpr std::size_t kVoices = 32;
    static constexpr float kStopSeconds = 0.01f;

    // How a voice ended, for whoever watches the mix (tests, tools): its clip, whether it was
    // stopped (else it ran to its end), and the largest step its end made in its last 20 ms
    // (full scale 1): for a clip that ran out, between two of its own samples (its decay); for a
    // stopped voice, what its fading added to its sound (the change of its gain from one sample to
    // the next times the sample: the sound's own steps are the clip's, not the stop's); either
    // with its fall to silence after its last sample.
    struct VoiceEnd {
        std::string clip;
        bool stopped = false;
        float largestStep = 0;
    };
    struct Watch {
        std::function<void(const VoiceEnd&)> voiceEnded;
        // After each rendering: the lowest gain the limiter applied in it.
        std::function<void(float)> limited;
    };

    Mixer();

    int Start(const Voice& voice) override;
    void Stop(int voice) override;
    void SetLoop(int voice, bool loop) override;
    void SetPaused(bool paused) override;

    // The next `frames` frames of output, interleaved. The output runs `Latency()` frames behind
    // what the voices play (the limiter's look-ahead).
    void Render(std::int16_t* out, std::size_t frames);
    std::size_t Latency() const { return limiter_.Latency(); }
    // Watches every voice from the next rendering on; the callbacks run where Render runs.
    void SetWatch(Watch watch);

private:
    static constexpr std::size_t kLookahead = 220;          // 5 ms
    static constexpr std::size_t kStepWindow = kRate / 50;  // 20 ms

    struct Ramp {
        float value = 1, target = 1, step = 0;
        void To(float target, float seconds);
        float Next();
    };
    struct Playing {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        const std::vector<float>* samples = nullptr;
        double position = 0;  // in the clip's frames
        double increment = 1;
        bool loop = false;
        float volume = 1;
        Ramp fade;
        bool stopping = false;
        // What a watch keeps: the last output and gain, and for the last 20 ms the steps between
        // samples and the steps the gain's changes made, in turn.
        float last[kChannels] = {0, 0};
        float lastGain = -1;
        std::vector<float> steps;
        std::size_t rendered = 0;
    };

    Playing* Find(int id);
    // The voice's next sample of each channel (mono clips on both); false once it has ended.
    bool Next(Playing& voice, float& left, float& right);
    void Ended(const Playing& voice, bool stopped);

    std::mutex mutex_;
    std::vector<Playing> voices_;
    int nextId_ = 1;
    Ramp pause_;  // 0 once paused: the voices then stand still
    Limiter limiter_;
    std::vector<float> mix_;
    std::vector<float> pauseGains_;
    Watch watch_;
};

}  // namespace platform
