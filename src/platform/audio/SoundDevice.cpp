#include "platform/audio/SoundDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/io/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

std::unique_ptr<SoundDevice> SoundDevice::Open(Mixer& mixer, Heard heard) {
    // No changes allowed: the mixer's format is handed over as it is, and SDL converts it to
    // whatever the device runs at (48 kHz is common).
    const MixerLibrary* mix = MixerLibrary::Get();
    if (!mix || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix->OpenAudioDevice(Mixer::kRate, AUDIO_S16SYS, Mixer::kChannels, 1024, nullptr, 0) != 0) {
        Log::Warn(std::string("No sound device, playing silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> device(new SoundDevice(*mix, mixer, std::move(heard)));
    mix->HookMusic(Fill, device.get());
    return device;
}

SoundDevice::~SoundDevice() {
    mix_.HookMusic(nullptr, nullptr);
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::SetPaused([[maybe_unused]] bool paused) {
#ifdef __EMSCRIPTEN__
    // A context the player has not let out yet (no touch so far) stays suspended.
    EM_ASM(
        {
            var context = Module.SDL2 && Module.SDL2.audioContext;
            if (!context) return;
            if ($0)
                context.suspend();
            else if (Module.audioLetOut)
                context.resume();
        },
        paused);
#endif
}

void SoundDevice::Fill(void* self, std::uint8_t* stream, int length) {
    auto& device = *static_cast<SoundDevice*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t frames = std::size_t(length) / (sizeof(std::int16_t) * Mixer::kChannels);
    device.mixer_.Render(samples, frames);
    if (device.heard_) device.heard_(samples, frames);
}

}  // namespace platform
