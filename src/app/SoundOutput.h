// What the player hears of a Game: the mixer, played by the sound device when there is a window,
// and recorded to the run's sound file (--audio-out) when there is one. Headless, or with no
// device, a recording renders the mixer on game time instead, frame by frame, so that a run at a
// fixed step writes the same file every time and its sounds fall on the trace's times. A headless
// run that records nothing keeps the silent backend and does no mixing at all.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/audio/WavWriter.h"

class SoundOutput {
public:
    // The mixer becomes the run's audio backend (Audio::Backend()) when anything hears it.
    SoundOutput(bool headless, platform::WavWriter* record);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // The end of each frame, with the game's unscaled seconds so far: a recording on game time
    // renders up to that moment; one from the device writes what the device has played.
    void Hear(double unscaledSeconds);
    // The game's pause: every voice held, and the device (a page's audio context) at rest.
    void SetPaused(bool paused);
    // The mixer, or nullptr when nothing is heard.
    platform::Mixer* GetMixer() const { return mixer_; }

private:
    platform::Mixer* mixer_ = nullptr;  // owned by the audio backend slot
    std::unique_ptr<platform::SoundDevice> device_;
    platform::WavWriter* record_;
    std::int64_t rendered_ = 0;  // frames rendered on game time, the limiter's delay included
    // Blocks the device played, waiting to be written on the game's thread.
    std::mutex heardMutex_;
    std::vector<std::int16_t> heard_;
    std::vector<std::int16_t> block_;
};
