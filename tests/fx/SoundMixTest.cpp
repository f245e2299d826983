// The game's mix as its own content sets it, heard from a recording: the music bed at about
// -20 LUFS, the laser heard over it but at most 4 LU louder while it is held, SLOW and FAST at
// pitches a player tells apart, and the player's switches silencing music and sounds each on
// their own.
#include <gtest/gtest.h>

#include "SoundMeter.h"
#include "app/Game.h"
#include "fx/SoundManager.h"
#include "platform/audio/WavWriter.h"
#include "support/TempDir.h"

namespace {
// Rising zero crossings a second: for the laser's buzz, proportional to its pitch.
double Crossings(const sound_meter::Wav& wav) {
    int n = 0;
    for (std::size_t f = 1; f < wav.Frames(); ++f) n += wav.At(f - 1, 0) < 0 && wav.At(f, 0) >= 0;
    return n / wav.Seconds();
}
}  // namespace

TEST(SoundMix, TheLaserSitsInTheMusicAndThePlayersSwitchesSilenceEachOnItsOwn) {
    TempDir dir;
    platform::WavWriter recording(dir.File("mix.wav"));
    {
        // A level that plays no sound of its own: the music and the laser alone.
        Game game({.contentDir = std::string(SPEEDGAME_TEST_DIR) +
                                 "/fixtures/content:" + SPEEDGAME_CONTENT_DIR,
                   .dataDir = dir.File("data"),
                   .level = 1,
                   .seed = 5,
                   .audioOut = &recording});
        const auto seconds = [&](int s) {
            for (int i = 0; i < s * 60; ++i) game.RunFrame(1.0f / 60);
        };
        seconds(4);  // 0-4 s: the music
        SoundManager::ToggleLaserSound(true, false);
        seconds(4);  // 4-8: SLOW over it
        SoundManager::ToggleLaserSound(true, true);
        seconds(4);  // 8-12: FAST over it
        platform::AudioSource::SetMuted(platform::AudioGroup::Music, true);
        SoundManager::ToggleLaserSound(true, false);
        seconds(2);  // 12-14: SLOW alone
        SoundManager::ToggleLaserSound(true, true);
        seconds(2);  // 14-16: FAST alone
        platform::AudioSource::SetMuted(platform::AudioGroup::Sounds, true);
        seconds(1);  // 16-17: nothing
        platform::AudioSource::SetMuted(platform::AudioGroup::Music, false);
        seconds(2);  // 17-19: the music again (from its start), the laser still unheard
    }
    ASSERT_TRUE(recording.Close());
    const sound_meter::Wav mix = sound_meter::ReadWav(dir.File("mix.wav"));
    const auto loudness = [&](double from, double to) {
        return sound_meter::IntegratedLoudness(mix.Slice(from, to));
    };
    const double music = loudness(0.5, 4);
    EXPECT_NEAR(music, -20, 1.5);
    for (double from : {4.0, 8.0}) {
        SCOPED_TRACE(from == 4 ? "SLOW" : "FAST");
        const double held = loudness(from + 0.5, from + 4);
        EXPECT_LE(held - music, 4.0) << "the laser drowns the music";
        EXPECT_GE(held - music, 1.0) << "the laser is not heard";
    }
    const double slow = Crossings(mix.Slice(12.1, 14)), fast = Crossings(mix.Slice(14.1, 16));
    EXPECT_GT(fast / slow, 1.3) << "SLOW and FAST sound alike";
    EXPECT_LT(sound_meter::TruePeak(mix.Slice(16.1, 17)), -80) << "all switched off";
    EXPECT_NEAR(loudness(17.5, 19), loudness(0.5, 2), 1.0) << "the music alone again";
}
