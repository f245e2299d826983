// The game's sounds as shipped: every clip ends in its own decay (a clip named ..._loop runs
// into its own beginning instead), none peaks over -1 dBTP, and each, the music among them, keeps
// its loudness within 6 LU through a phone's small speaker (a 500 Hz high-pass).
#include <gtest/gtest.h>

#include <filesystem>

#include "SoundMeter.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/AssetStore.h"

namespace {
// The clip as the mixer has it: its samples at its own rate.
sound_meter::Wav Samples(const platform::AudioClip& clip) {
    return {clip.Rate(), clip.Channels(), clip.Samples()};
}

std::vector<std::string> ShippedSounds() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/sounds"))
        names.push_back("sounds/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(SoundContent, EveryClipEndsInItsOwnDecayOrLoopsWithoutASeamAndCarriesOnAPhone) {
    platform::AssetStore store(SPEEDGAME_CONTENT_DIR);
    const std::vector<std::string> names = ShippedSounds();
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const sound_meter::Wav wav = Samples(*store.Get<platform::AudioClip>(name));
        ASSERT_GT(wav.Frames(), 100u);
        EXPECT_LE(sound_meter::TruePeak(wav), -1.0);
        const double lufs = sound_meter::IntegratedLoudness(wav);
        EXPECT_GT(lufs, -35) << "heard at all";
        EXPECT_LE(lufs - sound_meter::PhoneLoudness(wav), 6.0) << "lost on a phone's speaker";
        const std::size_t frames = wav.Frames(), window = std::size_t(wav.rate / 50);  // 20 ms
        const double ownSteps = sound_meter::LargestStep(wav, 0, frames);
        if (name.ends_with("_loop") || name == "sounds/music") {
            // Its end runs into its beginning: that step no larger than its own.
            sound_meter::Wav seam = wav.Slice(wav.Seconds() - 0.01, wav.Seconds());
            const sound_meter::Wav start = wav.Slice(0, 0.01);
            seam.samples.insert(seam.samples.end(), start.samples.begin(), start.samples.end());
            EXPECT_LE(sound_meter::LargestStep(seam, 0, seam.Frames()), ownSteps);
        } else {
            EXPECT_LE(sound_meter::LargestStep(wav, frames - window, frames), 0.02)
                << "its last 20 ms";
            EXPECT_LT(std::abs(wav.samples.back()), 0.002) << "it ends on nothing";
        }
    }
}
