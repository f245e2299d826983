#include "fx/SoundManager.h"

// The one-shot sounds have no sources yet: they are wired to the audio layer's sources when it
// lands. The two toggles keep their state already, so callers see the right value.
void SoundManager::PlayTapSound() {}
void SoundManager::PlayVictorySound() {}
void SoundManager::PlayGunshotSound() {}
void SoundManager::PlayGirlDeadSound() {}
void SoundManager::PlayManDeadSound() {}
void SoundManager::PlayOldManDeadSound() {}
void SoundManager::PlayHitSound() {}
void SoundManager::PlayBulletHitSound() {}
void SoundManager::PlayCarSoundOnce() {}

void SoundManager::ToggleCarSounds(bool toggle) {
    if (SoundManager* m = Instance()) m->carSoundsOn_ = toggle;
}

void SoundManager::ToggleLaserSound(bool toggle) {
    if (SoundManager* m = Instance()) m->laserSoundOn_ = toggle;
}
