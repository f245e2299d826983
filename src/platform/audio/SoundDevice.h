// Plays a mixer through the sound device. SDL_mixer opens the device (and converts to whatever
// rate it runs at) and asks for samples on its own thread; the mixer makes all of them, so the
// device plays exactly what a sound file written from the same mixer holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Mixer;
struct MixerLibrary;

class SoundDevice {
public:
    // Called on the device's thread with each block it plays (interleaved stereo frames).
    using Heard = std::function<void(const std::int16_t* samples, std::size_t frames)>;

    // nullptr (and a log line) when there is no sound device: the game then plays silently.
    static std::unique_ptr<SoundDevice> Open(Mixer& mixer, Heard heard = nullptr);
    // Closes the device: no block is asked for after it returns.
    ~SoundDevice();
    // In the browser the page's audio context is suspended too, so that it makes no sound and
    // costs nothing while the page is out of sight (the mixer holds its voices itself).
    void SetPaused(bool paused);
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

private:
    SoundDevice(const MixerLibrary& mix, Mixer& mixer, Heard heard)
        : mix_(mix), mixer_(mixer), heard_(std::move(heard)) {}
    static void Fill(void* device, std::uint8_t* stream, int length);

    const MixerLibrary& mix_;
    Mixer& mixer_;
    Heard heard_;
};

}  // namespace platform
