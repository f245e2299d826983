#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"

namespace platform {

namespace {

// The converter from a format to the game's; throws ContentError when SDL has none.
SDL_AudioCVT ConverterFor(const std::string& path, SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, AudioClip::kChannels,
                          AudioClip::kRate) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    return cvt;
}

// Converts in place in the returned buffer, sized for the converter's growth.
std::vector<std::int16_t> Convert(const std::string& path, SDL_AudioCVT cvt, const Uint8* data,
                                  std::size_t length) {
    std::size_t capacity = length * std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1);
    std::vector<std::int16_t> samples((capacity + 1) / sizeof(std::int16_t));
    std::memcpy(samples.data(), data, length);
    cvt.buf = reinterpret_cast<Uint8*>(samples.data());
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    samples.resize((cvt.needed ? std::size_t(cvt.len_cvt) : length) / sizeof(std::int16_t));
    return samples;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(AssetStore& store, const std::string& name) {
    std::string path = store.PathOf(name, ".wav");
    AssetStore::CheckMediaFile(path);
    // A compressed WAV (the browser version's IMA ADPCM) ends on the exact sample its fact
    // chunk gives, so a clip lasts as long in every build.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length))
        throw ContentError(path, "", "", std::string("cannot read the sound: ") + SDL_GetError());
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path_ = path;
    // Owned by the clip from here, freed by SDL once converted or with the clip.
    clip->source_ = {data, [](std::uint8_t* bytes) { SDL_FreeWAV(bytes); }};

    SDL_AudioCVT cvt = ConverterFor(path, format.format, format.channels, format.freq);
    if (format.freq == kRate) {
        // Same rate: the frame count is the file's, so the conversion can wait.
        clip->frames_ = length / (SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
        clip->sourceLength_ = length;
        clip->sourceFormat_ = format.format;
        clip->sourceChannels_ = format.channels;
    } else {
        clip->samples_ = Convert(path, cvt, data, length);
        clip->frames_ = clip->samples_.size() / kChannels;
        clip->source_.reset();
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frames_ = std::size_t(seconds * kRate);
    clip->samples_.assign(clip->frames_ * kChannels, 0);
    return clip;
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    std::call_once(converted_, [this] {
        if (!source_) return;
        samples_ = Convert(path_, ConverterFor(path_, sourceFormat_, sourceChannels_, kRate),
                           source_.get(), sourceLength_);
        source_.reset();
    });
    return samples_;
}

}  // namespace platform
