/*
 * Turns a requested pulse into a device's vibration, through navigator.vibrate in a browser and
 * through SDL elsewhere. The switch and the native device sit together in one per-run State. Pulse
 * tests the switch, the headless setting and the length before it touches the device, so a run
 * that never gets past those tests never starts SDL's haptic subsystems.
 */
#include "platform/io/Haptics.h"

#include <SDL.h>

#include <cmath>
#include <memory>

#include "platform/core/RunContext.h"
#include "platform/core/RunSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
EM_JS(void, Vibrate, (unsigned ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
#endif

namespace platform {
namespace {

#ifndef __EMSCRIPTEN__
// The first device that can rumble, opened on the first pulse and closed with the run.
class Rumble {
public:
    Rumble() {
        // On failure both pointers stay null, so Play does nothing, and started_ stays false, so
        // the destructor does not quit what never began.
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
        started_ = true;
        for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
            haptic_ = SDL_HapticOpen(i);
            // A device may open and still lack simple rumble; clearing the pointer lets the loop
            // try the next one.
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
        for (int i = 0; i < SDL_NumJoysticks() && !haptic_ && !controller_; ++i)
            if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
    ~Rumble() {
        // Devices are closed before the subsystems that own them shut down.
        if (haptic_) SDL_HapticClose(haptic_);
        if (controller_) SDL_GameControllerClose(controller_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    }
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    void Play(Uint32 ms) {
        if (haptic_)
            SDL_HapticRumblePlay(haptic_, 0.6f, ms);
        else if (controller_)
            SDL_GameControllerRumble(controller_, 0x9000, 0x9000, ms);
    }

private:
    bool started_ = false;
    SDL_Haptic* haptic_ = nullptr;
    SDL_GameController* controller_ = nullptr;
};
#endif

struct State {
    bool enabled = true;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<Rumble> rumble;
#endif
};
State& Current() { return RunContext::Get<State>(); }
}  // namespace

void Haptics::SetEnabled(bool enabled) { Current().enabled = enabled; }

bool Haptics::Enabled() { return Current().enabled; }

void Haptics::Pulse(float seconds) {
    State& state = Current();
    // Written as a negation so that NaN is turned away along with zero and negative lengths.
    if (!state.enabled || RunSettings::Current().headless || !(seconds > 0)) return;
    const auto ms = static_cast<unsigned>(std::lround(seconds * 1000));
#ifdef __EMSCRIPTEN__
    Vibrate(ms);
#else
    // Built once even when no device is found, so later pulses do not repeat the search.
    if (!state.rumble) state.rumble = std::make_unique<Rumble>();
    state.rumble->Play(ms);
#endif
}

}  // namespace platform
