// A WAV file as plain float samples: what the game writes (--audio-out) and the sound tools read
// and write. Reads 8-, 16-, 24- and 32-bit PCM and 32-bit float; writes 16-bit PCM.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace sound_meter {

struct Wav {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, full scale is 1

    std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double Seconds() const { return double(Frames()) / rate; }
    // Sample `frame` of channel `channel`.
    float At(std::size_t frame, int channel) const {
        return samples[frame * std::size_t(channels) + std::size_t(channel)];
    }
    // Frames [begin, end) of seconds, clamped to the file.
    Wav Slice(double beginSeconds, double endSeconds) const;
};

// Throws std::runtime_error naming the file and what is wrong with it.
Wav ReadWav(const std::string& path);
// 16-bit PCM, each sample rounded and clamped to the 16-bit range; false when it cannot be written.
bool WriteWav(const std::string& path, const Wav& wav);

}  // namespace sound_meter
