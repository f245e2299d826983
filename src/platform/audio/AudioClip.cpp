#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"

namespace platform {

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(AssetStore& store, const std::string& name) {
    std::string path = store.PathOf(name, ".wav");
    // A compressed WAV (the browser version's IMA ADPCM) ends on the exact sample its fact
    // chunk gives, so a clip lasts as long in every build.
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "truncate");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "dropframe");
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length))
        throw ContentError(path, "", "", std::string("cannot read the sound: ") + SDL_GetError());
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS,
                          kChannels, kRate) < 0) {
        SDL_FreeWAV(data);
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    }
    std::vector<Uint8> buffer(std::size_t(length) *
                              std::size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw ContentError(path, "", "",
                           std::string("cannot convert the sound: ") + SDL_GetError());
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : length;
    clip->samples.resize(bytes / sizeof(std::int16_t));
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(std::int16_t));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(std::size_t(seconds * kRate) * kChannels, 0);
    return clip;
}

}  // namespace platform
