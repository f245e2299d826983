/*
 * Loads sounds from WAV files or scores, and puts off the costly part until the samples are
 * needed. Loading settles the name, rate, channel count and frame count at once, and stores a
 * function that makes the samples. The first call of Samples runs that function, keeps the result
 * and drops the function together with the data it captured.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>

#include "platform/audio/Score.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"

namespace platform {

namespace {

// The file's samples as floats at its own rate; more than two channels are mixed down to two.
std::vector<float> Decode(const std::string& path, const SDL_AudioSpec& format,
                          const std::shared_ptr<std::uint8_t>& data, std::size_t length,
                          int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          Uint8(channels), format.freq) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    // SDL converts in place, so the buffer needs room for the largest stage of the conversion, not
    // only for the input. For example, 1000 bytes of 16-bit mono hold 500 samples and become 2000
    // bytes of floats.
    std::vector<std::uint8_t> buffer(length * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data.get(), length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    // When no conversion is needed the bytes are already floats in the wanted layout, and len_cvt
    // was not set by a conversion.
    const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

std::shared_ptr<const AudioClip> LoadWav(const std::string& name, const std::string& path) {
    AssetStore::CheckMediaFile(path);
    // A compressed WAV (the browser version's IMA ADPCM) ends on the exact sample its fact
    // chunk gives, so a clip lasts as long in every build.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    SDL_AudioSpec format;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &length))
        throw ContentError(path, "", "", std::string("cannot read the sound: ") + SDL_GetError());
    // Owns SDL's buffer from here on, so it is freed if a check below throws; otherwise the copy
    // captured by the clip's function keeps it until the samples are made.
    std::shared_ptr<std::uint8_t> data(bytes, [](std::uint8_t* b) { SDL_FreeWAV(b); });
    const int channels = format.channels > 1 ? 2 : 1;
    // Bytes divided by the size of a frame: 16-bit stereo takes 4 bytes a frame, so 176400 bytes
    // are 44100 frames. The conversion keeps the rate, so this count holds for the decoded samples
    // too.
    const std::size_t frames = length / (SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
    // Checked now, so that a file that cannot be converted fails at load, not when played.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          Uint8(channels), format.freq) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    return AudioClip::Lazy(name, format.freq, channels, frames,
                           [=] { return Decode(path, format, data, length, channels); });
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(AssetStore& store, const std::string& name) {
    const std::string wav = store.PathOf(name, ".wav");
    std::error_code ec;
    // A WAV wins over a score of the same name. With neither there, the WAV path is taken as well,
    // so the error comes from the WAV loader.
    if (std::filesystem::exists(wav, ec) ||
        !std::filesystem::exists(store.PathOf(name, ".json"), ec))
        return LoadWav(name, wav);
    const Score score = Score::Parse(store.ReadJson(name), store.PathOf(name, ".json"));
    // The function holds its own copy of the score, since the local one is gone by the time it
    // renders.
    return Lazy(name, score.rate, 1, score.Frames(), [score] { return score.Render(); });
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, float seconds, int rate) {
    // A part of a frame is dropped: 0.5 s at 44100 gives 22050 frames.
    const auto frames = std::size_t(double(seconds) * rate);
    return Lazy(name, rate, 1, frames, [frames] { return std::vector<float>(frames, 0.0f); });
}

std::shared_ptr<AudioClip> AudioClip::Lazy(const std::string& name, int rate, int channels,
                                           std::size_t frames,
                                           std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->rate_ = rate;
    clip->channels_ = channels;
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    // Threads that ask at the same time wait for the one making the samples. If the function
    // throws, the flag stays unset and the function is kept, so the next call tries again.
    std::call_once(made_, [this] {
        samples_ = make_();
        make_ = nullptr;
        // Exactly the frames the clip was said to hold, whatever the converter gave.
        samples_.resize(frames_ * std::size_t(channels_), 0.0f);
    });
    return samples_;
}

}  // namespace platform
