// Plays the game's sounds by event. Every operation is class-wide and reaches the manager of
// the scene, if there is one.
#pragma once
#include "flow/SingletonMono.h"

class SoundManager : public SingletonMono<SoundManager> {
public:
    static void PlayTapSound();
    static void PlayVictorySound();
    static void PlayGunshotSound();
    static void PlayGirlDeadSound();
    static void PlayManDeadSound();
    static void PlayOldManDeadSound();
    static void PlayHitSound();
    static void PlayBulletHitSound();
    static void PlayCarSoundOnce();
    static void ToggleCarSounds(bool toggle);
    static void ToggleLaserSound(bool toggle);

    // Whether the random car sounds are on (they play once the audio layer is in).
    bool CarSoundsOn() const { return carSoundsOn_; }
    bool LaserSoundOn() const { return laserSoundOn_; }

private:
    bool carSoundsOn_ = false;
    bool laserSoundOn_ = false;
};
