/*
 * Turns class-wide sound calls into actions on the audio sources of the current manager, and does
 * nothing when Instance() finds none. Single sounds go through PlayOne, lists through PlayRandom,
 * and sounds that last through ToggleSound, which sets looping along with playing. Car sounds have
 * a path of their own: ToggleCarSounds starts or stops a routine that waits a random time and then
 * calls PlayCar, which PlayCarSoundOnce also uses, so both share the memory of the last car
 * played.
 */
#include "fx/SoundManager.h"

#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/Random.h"
#include "platform/core/RunContext.h"
#include "platform/io/Log.h"

using platform::AudioSource;

void SoundManager::Bind(platform::FieldBinder& b) {
    b.Field("bgMusic", bgMusic);
    b.Field("buttonTapSound", buttonTapSound);
    b.Field("victorySound", victorySound);
    b.Field("lossSound", lossSound);
    b.Field("laserSound", laserSound);
    b.Field("gunshotSound", gunshotSound);
    b.Field("femaleDeadSound", femaleDeadSound);
    b.Field("carSounds", carSounds);
    b.Field("hitSounds", hitSounds);
    b.Field("maleDeadSounds", maleDeadSounds);
    b.Field("startSound", startSound);
    b.Field("panelSound", panelSound);
    b.Field("coinSound", coinSound);
    b.Field("catchSound", catchSound);
    b.Field("landingSound", landingSound);
    b.Field("raceStartSound", raceStartSound);
    b.Field("raceFinishSound", raceFinishSound);
    b.Field("robotTurnSound", robotTurnSound);
    b.Field("robotLookSound", robotLookSound);
    b.Field("dodgeSound", dodgeSound);
    b.Field("grabSound", grabSound);
    b.Field("bulletFlightSound", bulletFlightSound);
    b.Field("laserSlowPitch", laserSlowPitch);
    b.Field("laserFastPitch", laserFastPitch);
}

void SoundManager::Validate(const platform::ContentCheck& check) const {
    check.InRange("laserSlowPitch", laserSlowPitch, 0.25f, 4);
    check.InRange("laserFastPitch", laserFastPitch, 0.25f, 4);
}

SoundManager::CarSoundTiming& SoundManager::Timing() {
    return platform::RunContext::Get<CarSoundTiming>();
}

// The flag is set before the mode is read, so only the first enabling can silence the music;
// enabling the manager again later leaves alone whatever ToggleBGMusic has done since.
void SoundManager::OnEnable() {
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

// Taking a pointer to member lets static callers name a source before any manager is known; it is
// applied only after the null check.
void SoundManager::PlayOne(Source SoundManager::*source) {
    if (SoundManager* m = Instance()) Play(m->*source);
}

void SoundManager::PlayRandom(const std::vector<Source>& sources, const char* list) {
    if (sources.empty()) {
        platform::Log::Warn(std::string("SoundManager has no ") + list + " to play");
        return;
    }
    // Relies on Range leaving out its upper bound: three entries give index 0, 1 or 2.
    Play(sources[std::size_t(platform::Random::Range(0, int(sources.size())))]);
}

AudioSource* SoundManager::oldManDeadSound() const {
    return maleDeadSounds.size() > 1 ? maleDeadSounds[1].Get() : nullptr;
}

void SoundManager::PlayTapSound() { PlayOne(&SoundManager::buttonTapSound); }
void SoundManager::PlayVictorySound() { PlayOne(&SoundManager::victorySound); }
void SoundManager::PlayLossSound() { PlayOne(&SoundManager::lossSound); }
void SoundManager::PlayGunshotSound() { PlayOne(&SoundManager::gunshotSound); }
void SoundManager::PlayGirlDeadSound() { PlayOne(&SoundManager::femaleDeadSound); }
void SoundManager::PlayStartSound() { PlayOne(&SoundManager::startSound); }
void SoundManager::PlayPanelSound() { PlayOne(&SoundManager::panelSound); }
void SoundManager::PlayCoinSound() { PlayOne(&SoundManager::coinSound); }
void SoundManager::PlayCatchSound() { PlayOne(&SoundManager::catchSound); }
void SoundManager::PlayLandingSound() { PlayOne(&SoundManager::landingSound); }
void SoundManager::PlayRaceStartSound() { PlayOne(&SoundManager::raceStartSound); }
void SoundManager::PlayRaceFinishSound() { PlayOne(&SoundManager::raceFinishSound); }
void SoundManager::PlayRobotTurnSound() { PlayOne(&SoundManager::robotTurnSound); }
void SoundManager::PlayRobotLookSound() { PlayOne(&SoundManager::robotLookSound); }
void SoundManager::PlayDodgeSound() { PlayOne(&SoundManager::dodgeSound); }
void SoundManager::PlayGrabSound() { PlayOne(&SoundManager::grabSound); }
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
// Uses the first entry of hitSounds every time, where PlayHitSound draws from the whole list, so
// the order of that list matters.
void SoundManager::PlayBulletHitSound() {
    SoundManager* m = Instance();
    if (!m) return;
    if (m->hitSounds.empty())
        platform::Log::Warn("SoundManager has no hitSounds to play");
    else
        Play(m->hitSounds[0]);
}
void SoundManager::PlayCarSoundOnce() {
    if (SoundManager* m = Instance()) m->PlayCar();
}

void SoundManager::PlayCar() {
    if (carSounds.empty()) {
        platform::Log::Warn("SoundManager has no carSounds to play");
        return;
    }
    // The same pass twice in a row sounds like a loop, and restarting a pass cuts it short.
    std::vector<std::size_t> notLast, free;
    for (std::size_t i = 0; i < carSounds.size(); ++i) {
        // lastCar_ starts as the largest size_t, which matches no index, so the first call leaves
        // no car out.
        if (i == lastCar_) continue;
        notLast.push_back(i);
        if (const AudioSource* s = carSounds[i].Get(); s && !s->IsPlaying()) free.push_back(i);
    }
    // With three cars, car 1 played last and car 0 still sounding, notLast is {0, 2} and free is
    // {2}, so car 2 plays. If car 2 sounds too, free is empty and one of 0 and 2 is restarted. A
    // list of one leaves both empty from the second call on, and entry 0 repeats.
    const std::vector<std::size_t>& pool = !free.empty() ? free : notLast;
    lastCar_ = pool.empty() ? 0 : pool[std::size_t(platform::Random::Range(0, int(pool.size())))];
    Play(carSounds[lastCar_]);
}

void SoundManager::ToggleCarSounds(bool toggle) {
    SoundManager* m = Instance();
    // A repeated "on" must stop here: a second routine would overwrite carSoundCor, and the first
    // could then no longer be stopped through it.
    if (!m || toggle == m->playingCarSounds) return;
    m->playingCarSounds = toggle;
    if (toggle) {
        m->carSoundCor = m->StartRoutine(m->IPlayCarSounds());
        return;
    }
    // The handle stays: only the next start replaces it.
    if (m->carSoundCor == platform::RoutineHandle()) return;
    m->StopRoutine(m->carSoundCor);
    // Goes through every car source, so a sound begun by PlayCarSoundOnce is stopped as well.
    for (auto& car : m->carSounds)
        if (AudioSource* s = car.Get()) s->Stop();
}

platform::Routine SoundManager::IPlayCarSounds() {
    while (true) {
        // The wait comes first, so switching the loop on is not heard at once. With the default
        // timing it lasts between 2 - 1.5 = 0.5 and 2 + 1.5 = 3.5 seconds. Timing() is read on
        // each pass, so a change takes effect from the next wait; the spread must stay below the
        // interval to keep the wait positive.
        co_await platform::WaitSeconds(
            Timing().carSoundInterval +
            platform::Random::Range(-Timing().carSoundIntervalRandomness,
                                    Timing().carSoundIntervalRandomness));
        PlayCar();
    }
}

void SoundManager::ToggleLaserSound(bool toggle, bool speedUp) {
    SoundManager* m = Instance();
    if (!m) return;
    AudioSource* laser = m->laserSound.Get();
    // Set before the sound starts, so that it begins at the right pitch; switching off leaves the
    // pitch as it was.
    if (laser && toggle) laser->pitch = speedUp ? m->laserFastPitch : m->laserSlowPitch;
    ToggleSound(laser, toggle, true);
}

void SoundManager::ToggleBulletSound(bool toggle) {
    if (SoundManager* m = Instance()) ToggleSound(m->bulletFlightSound.Get(), toggle, true);
}

void SoundManager::ToggleBGMusic(bool toggle) {
    if (SoundManager* m = Instance()) ToggleSound(m->bgMusic.Get(), toggle, true);
}

// A null sound is ignored, which lets callers pass Get() unchecked. Without stopImmediately,
// switching off only clears the loop and the current pass plays out.
void SoundManager::ToggleSound(AudioSource* sound, bool toggle, bool stopImmediately) {
    if (!sound) return;
    if (toggle) {
        sound->Play();
        sound->SetLoop(true);
        return;
    }
    // Stopped first: a loop cleared while it plays would end at the end of its pass, which may
    // come within the stop's fade and cut it short (a loop's end is no decay).
    if (stopImmediately) sound->Stop();
    sound->SetLoop(false);
}

// Asks the source itself, whereas CarSoundsOn reports the loop's flag, which is true even in the
// pauses between cars.
bool SoundManager::LaserSoundOn() const {
    const AudioSource* s = laserSound.Get();
    return s && s->IsPlaying();
}
