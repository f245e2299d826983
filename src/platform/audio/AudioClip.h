// A sound in memory: 16-bit stereo samples at 44.1 kHz, converted from any WAV file SDL can read,
// so every backend plays the same data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AssetStore;

class AudioClip {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::string name;

    // content/<name>.wav; throws ContentError when it is missing, not a WAV file or of a format
    // that cannot be converted.
    static std::shared_ptr<const AudioClip> LoadAsset(AssetStore& store, const std::string& name);
    // A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds);

    // Interleaved left, right. A clip at the game's rate keeps its file's samples until a device
    // first asks for these (a headless run never does); other rates are converted at load.
    const std::vector<std::int16_t>& Samples() const;
    float Length() const { return float(frames_) / float(kRate); }

private:
    std::size_t frames_ = 0;
    // The file's samples while not yet converted, in its own format and channel count.
    std::string path_;
    mutable std::unique_ptr<std::uint8_t, void (*)(std::uint8_t*)> source_{nullptr, nullptr};
    std::size_t sourceLength_ = 0;
    std::uint16_t sourceFormat_ = 0;
    int sourceChannels_ = 0;
    mutable std::once_flag converted_;
    mutable std::vector<std::int16_t> samples_;
};

}  // namespace platform
