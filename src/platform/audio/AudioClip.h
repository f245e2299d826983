// A sound in memory: 16-bit stereo samples at 44.1 kHz, converted at load from any WAV file
// SDL can read, so every backend plays the same data.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AssetStore;

class AudioClip {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;
    std::vector<std::int16_t> samples;  // interleaved left, right

    // content/<name>.wav; throws ContentError when it is missing or not a WAV file.
    static std::shared_ptr<const AudioClip> LoadAsset(AssetStore& store, const std::string& name);
    // A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds);

    float Length() const { return float(samples.size() / kChannels) / float(kRate); }
};

}  // namespace platform
