// Plays the game's sounds by event. Every operation is class-wide and reaches the manager of
// the scene, if there is one; the sources themselves (clips, volumes, loops) are content. It
// also runs the random car sounds of the road scenes.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/SingletonMono.h"
#include "platform/loop/Routine.h"

class SoundManager : public SingletonMono<SoundManager> {
public:
    // Mean pause between two random car sounds, and the half-width of its random spread: kept
    // for the whole run.
    struct CarSoundTiming {
        float carSoundInterval = 2;
        float carSoundIntervalRandomness = 1.5f;
    };
    static CarSoundTiming& Timing();

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    // In recording mode the music is silenced before the first frame.
    void OnEnable() override;

    static void PlayTapSound();
    static void PlayVictorySound();
    static void PlayLossSound();
    static void PlayGunshotSound();
    static void PlayGirlDeadSound();
    static void PlayManDeadSound();
    static void PlayOldManDeadSound();
    static void PlayHitSound();
    static void PlayBulletHitSound();
    // A car sound other than the one played last, and one not still playing while there is one.
    static void PlayCarSoundOnce();
    // The moments of the levels: a tap starting one, a panel opening, a coin counted, a catch, a
    // body landing, a race's start and finish, the red-light robot turning and facing the field,
    // a dodge, the chasers' catch.
    static void PlayStartSound();
    static void PlayPanelSound();
    static void PlayCoinSound();
    static void PlayCatchSound();
    static void PlayLandingSound();
    static void PlayRaceStartSound();
    static void PlayRaceFinishSound();
    static void PlayRobotTurnSound();
    static void PlayRobotLookSound();
    static void PlayDodgeSound();
    static void PlayGrabSound();
    // On twice starts one loop; off stops the loop and fades out every car sound.
    static void ToggleCarSounds(bool toggle);
    // The beam's hum, lower for slowing down than for speeding up.
    static void ToggleLaserSound(bool toggle, bool speedUp = false);
    static void ToggleBulletSound(bool toggle);
    static void ToggleBGMusic(bool toggle);

    bool CarSoundsOn() const { return playingCarSounds; }
    bool LaserSoundOn() const;

private:
    using Source = platform::Ref<platform::AudioSource>;
    // Entry 1 of maleDeadSounds.
    platform::AudioSource* oldManDeadSound() const;
    static void ToggleSound(platform::AudioSource* sound, bool toggle, bool stopImmediately);
    // Plays one entry at random; an empty list is a content fault, said in the log.
    static void PlayRandom(const std::vector<Source>& sources, const char* list);
    static void Play(const Source& source);
    // The manager's source `source`, played if there is a manager.
    static void PlayOne(Source SoundManager::*source);
    void PlayCar();
    platform::Routine IPlayCarSounds();

    Source bgMusic;
    Source buttonTapSound;
    Source victorySound;
    Source lossSound;
    Source laserSound;
    Source gunshotSound;
    Source femaleDeadSound;
    std::vector<Source> carSounds;
    std::vector<Source> hitSounds;
    std::vector<Source> maleDeadSounds;
    Source startSound;
    Source panelSound;
    Source coinSound;
    Source catchSound;
    Source landingSound;
    Source raceStartSound;
    Source raceFinishSound;
    Source robotTurnSound;
    Source robotLookSound;
    Source dodgeSound;
    Source grabSound;
    Source bulletFlightSound;
    // The laser's pitch while slowing down and while speeding up.
    float laserSlowPitch = 0.8f;
    float laserFastPitch = 1.25f;
    bool playingCarSounds = false;
    platform::RoutineHandle carSoundCor;
    std::size_t lastCar_ = std::size_t(-1);
    bool enabledOnce_ = false;
};
