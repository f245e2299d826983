// Plays the game's sounds by event. Every operation is class-wide and reaches the manager of
// the scene, if there is one; the sources themselves (clips, volumes, loops) are content. It
// also runs the random car sounds of the road scenes.
#pragma once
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
    // In recording mode the music is silenced before the first frame.
    void OnEnable() override;

    static void PlayTapSound();
    static void PlayVictorySound();
    static void PlayGunshotSound();
    static void PlayGirlDeadSound();
    static void PlayManDeadSound();
    static void PlayOldManDeadSound();
    static void PlayHitSound();
    static void PlayBulletHitSound();
    static void PlayCarSoundOnce();
    // On twice starts one loop; off stops the loop and cuts off every car sound.
    static void ToggleCarSounds(bool toggle);
    static void ToggleLaserSound(bool toggle);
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
    platform::Routine IPlayCarSounds();

    Source bgMusic;
    Source buttonTapSound;
    Source victorySound;
    Source laserSound;
    Source gunshotSound;
    Source femaleDeadSound;
    std::vector<Source> carSounds;
    std::vector<Source> hitSounds;
    std::vector<Source> maleDeadSounds;
    bool playingCarSounds = false;
    platform::RoutineHandle carSoundCor;
    bool enabledOnce_ = false;
};
