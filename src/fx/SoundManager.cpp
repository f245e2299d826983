/*
 * Static calls look up the scene's manager through Instance and play one of its sources, so
 * callers need no reference to it. Without a manager, or with a source left unset, nothing is
 * played; an empty list is logged as well. Single sounds go through Play, random ones through
 * PlayRandom, and the laser and music loops through ToggleSound. The car sounds are driven by a
 * routine that runs on the manager and is controlled by ToggleCarSounds.
 */
#include "fx/SoundManager.h"

#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/RunContext.h"
#include "platform/io/Log.h"

using platform::AudioSource;

void SoundManager::Bind(platform::FieldBinder& b) {
    b.Field("bgMusic", bgMusic);
    b.Field("buttonTapSound", buttonTapSound);
    b.Field("victorySound", victorySound);
    b.Field("laserSound", laserSound);
    b.Field("gunshotSound", gunshotSound);
    b.Field("femaleDeadSound", femaleDeadSound);
    b.Field("carSounds", carSounds);
    b.Field("hitSounds", hitSounds);
    b.Field("maleDeadSounds", maleDeadSounds);
}

SoundManager::CarSoundTiming& SoundManager::Timing() {
    return platform::RunContext::Get<CarSoundTiming>();
}

void SoundManager::OnEnable() {
    // Only the first enabling silences the music, so music switched on later through ToggleBGMusic
    // survives the manager being disabled and enabled again.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (!GameManager::IsInRecordingMode()) return;
    // The music may wake before or after this manager: stopped if it plays, kept from starting
    // if it has yet to wake.
    if (AudioSource* music = bgMusic.Get()) music->playOnAwake = false;
    ToggleSound(bgMusic.Get(), false, true);
}

void SoundManager::Play(const Source& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

void SoundManager::PlayRandom(const std::vector<Source>& sources, const char* list) {
    if (sources.empty()) {
        platform::Log::Warn(std::string("SoundManager has no ") + list + " to play");
        return;
    }
    // Relies on the integer form of Range leaving out its upper bound: three sources give index 0,
    // 1 or 2.
    Play(sources[std::size_t(platform::Random::Range(0, int(sources.size())))]);
}

// Null when the list has fewer than two entries or entry 1 is unset; PlayOldManDeadSound logs the
// same warning for both.
AudioSource* SoundManager::oldManDeadSound() const {
    return maleDeadSounds.size() > 1 ? maleDeadSounds[1].Get() : nullptr;
}

void SoundManager::PlayTapSound() {
    if (SoundManager* m = Instance()) Play(m->buttonTapSound);
}
void SoundManager::PlayVictorySound() {
    if (SoundManager* m = Instance()) Play(m->victorySound);
}
void SoundManager::PlayGunshotSound() {
    if (SoundManager* m = Instance()) Play(m->gunshotSound);
}
void SoundManager::PlayGirlDeadSound() {
    if (SoundManager* m = Instance()) Play(m->femaleDeadSound);
}
void SoundManager::PlayManDeadSound() {
    if (SoundManager* m = Instance()) PlayRandom(m->maleDeadSounds, "maleDeadSounds");
}
void SoundManager::PlayOldManDeadSound() {
    SoundManager* m = Instance();
    if (!m) return;
    if (AudioSource* s = m->oldManDeadSound())
        s->Play();
    else
        platform::Log::Warn("SoundManager has no second entry in maleDeadSounds for the old man");
}
void SoundManager::PlayHitSound() {
    if (SoundManager* m = Instance()) PlayRandom(m->hitSounds, "hitSounds");
}
// Takes the first hit sound every time, whereas PlayHitSound draws one at random.
void SoundManager::PlayBulletHitSound() {
    SoundManager* m = Instance();
    if (!m) return;
    if (m->hitSounds.empty())
        platform::Log::Warn("SoundManager has no hitSounds to play");
    else
        Play(m->hitSounds[0]);
}
void SoundManager::PlayCarSoundOnce() {
    if (SoundManager* m = Instance()) PlayRandom(m->carSounds, "carSounds");
}

void SoundManager::ToggleCarSounds(bool toggle) {
    SoundManager* m = Instance();
    // Switching off when already off returns here, so a sound started by PlayCarSoundOnce is then
    // not cut short.
    if (!m || toggle == m->playingCarSounds) return;
    m->playingCarSounds = toggle;
    if (toggle) {
        m->carSoundCor = m->StartRoutine(m->IPlayCarSounds());
        return;
    }
    // The handle stays: only the next start replaces it.
    if (m->carSoundCor == platform::RoutineHandle()) return;
    // Stopping the routine only prevents further sounds; those already playing must be stopped at
    // their sources.
    m->StopRoutine(m->carSoundCor);
    for (auto& car : m->carSounds)
        if (AudioSource* s = car.Get()) s->Stop();
}

platform::Routine SoundManager::IPlayCarSounds() {
    while (true) {
        co_await platform::WaitSeconds(
            Timing().carSoundInterval +
            platform::Random::Range(-Timing().carSoundIntervalRandomness,
                                    Timing().carSoundIntervalRandomness));
        PlayRandom(carSounds, "carSounds");
    }
}

void SoundManager::ToggleLaserSound(bool toggle) {
    if (SoundManager* m = Instance()) ToggleSound(m->laserSound.Get(), toggle, true);
}

void SoundManager::ToggleBGMusic(bool toggle) {
    if (SoundManager* m = Instance()) ToggleSound(m->bgMusic.Get(), toggle, true);
}

// Switching off clears the loop flag in either case; without stopImmediately the clip would play
// to its end and not repeat. Each caller in this class passes true.
void SoundManager::ToggleSound(AudioSource* sound, bool toggle, bool stopImmediately) {
    if (!sound) return;
    if (toggle) {
        sound->Play();
        sound->SetLoop(true);
        return;
    }
    sound->SetLoop(false);
    if (stopImmediately) sound->Stop();
}

// Reports what the source is doing, not what ToggleLaserSound was last told.
bool SoundManager::LaserSoundOn() const {
    const AudioSource* s = laserSound.Get();
    return s && s->IsPlaying();
}
