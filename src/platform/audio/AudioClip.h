// A sound in memory: float samples at the clip's own rate and channel count (one or two), from any
// WAV file SDL can read or from a score (Score.h) that the game plays on its own synthesiser. The
// mixer resamples to the output's rate as it plays, so a clip may be stored at a low rate.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AssetStore;

class AudioClip {
public:
    std::string name;

    // content/<name>.wav, or else the score content/<name>.json; throws ContentError when neither
    // is there, the file is not a sound or a score, or its format cannot be converted.
    static std::shared_ptr<const AudioClip> LoadAsset(AssetStore& store, const std::string& name);
    // A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds,
                                              int rate = 44100);
    // A clip of `frames` frames whose samples `make` gives (interleaved, frames x channels) when
    // they are first asked for.
    static std::shared_ptr<AudioClip> Lazy(const std::string& name, int rate, int channels,
                                           std::size_t frames,
                                           std::function<std::vector<float>()> make);

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::size_t Frames() const { return frames_; }
    float Length() const { return float(double(frames_) / rate_); }
    // Interleaved, full scale 1: made on first use (a headless run without sound output never
    // asks, so it never decodes or synthesises anything).
    const std::vector<float>& Samples() const;

private:
    int rate_ = 44100;
    int channels_ = 1;
    std::size_t frames_ = 0;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
    mutable std::vector<float> samples_;
};

}  // namespace platform
