// The sound meter reads as the loudness standard's own test signals say it must, and its phone
// measure takes off what a small speaker cannot play.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SoundMeter.h"
#include "support/TempDir.h"

using namespace sound_meter;

namespace {
Wav Tone(double hz, double dbfs, double seconds, int channels, int rate = 44100, double phase = 0) {
    Wav wav{rate, channels, {}};
    const double amplitude = std::pow(10.0, dbfs / 20);
    for (std::size_t i = 0; i < std::size_t(seconds * rate); ++i)
        for (int c = 0; c < channels; ++c)
            wav.samples.push_back(
                float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate + phase)));
    return wav;
}
}  // namespace

TEST(SoundMeter, ASineOfOneKilohertzReadsAsTheStandardSays) {
    struct Case {
        int channels;
        int rate;
        double lufs;
    } cases[] = {{1, 44100, -23.0}, {2, 44100, -20.0}, {1, 48000, -23.0}, {1, 22050, -23.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const Wav wav = Tone(1000, -20, 5, c.channels, c.rate);
        EXPECT_NEAR(IntegratedLoudness(wav), c.lufs, 0.1);
        EXPECT_NEAR(MaxMomentary(wav), c.lufs, 0.1);
    }
}

TEST(SoundMeter, QuietStretchesAreGatedOut) {
    Wav wav = Tone(1000, -20, 10, 1);
    const Wav quiet = Tone(1000, -40, 10, 1);  // 20 LU under: beyond the relative gate
    wav.samples.insert(wav.samples.end(), quiet.samples.begin(), quiet.samples.end());
    wav.samples.resize(wav.samples.size() + 10 * 44100, 0.0f);  // silence: beyond the absolute one
    EXPECT_NEAR(IntegratedLoudness(wav), -23.0, 0.1);
    EXPECT_EQ(IntegratedLoudness(Wav{44100, 1, std::vector<float>(44100, 0.0f)}), kSilence);
}

TEST(SoundMeter, TheTruePeakFindsPeaksBetweenTheSamples) {
    // A quarter of the rate, 45 degrees off: every sample at -3 dB of a 0 dB sine.
    const Wav wav = Tone(11025, 0, 1, 1, 44100, std::numbers::pi / 4);
    double samplePeak = 0;
    for (float v : wav.samples) samplePeak = std::max(samplePeak, double(std::abs(v)));
    EXPECT_NEAR(ToDb(samplePeak), -3.01, 0.05);
    EXPECT_NEAR(TruePeak(wav), 0.0, 0.2);
    EXPECT_NEAR(TruePeak(Tone(997, -6, 1, 2)), -6.0, 0.05);
}

TEST(SoundMeter, ThePhoneKeepsTheMidsAndLosesTheBass) {
    struct Case {
        double hz;
        double loss;  // LU the 500 Hz high-pass takes
    } cases[] = {{100, 28}, {500, 3}, {2000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz");
        const Wav wav = Tone(c.hz, -20, 5, 1);
        EXPECT_NEAR(IntegratedLoudness(wav) - PhoneLoudness(wav), c.loss, 0.6);
    }
    // The bands' edges fall at 12 dB an octave each side.
    const Wav low = Tone(100, -20, 2, 1), mid = Tone(2000, -20, 2, 1);
    EXPECT_GT(ShareBelow(low, 300), 0.95);
    EXPECT_LT(ShareBelow(mid, 300), 0.01);
    EXPECT_GT(ShareBetween(mid, 1000, 4000), 0.75);
    EXPECT_LT(ShareBetween(low, 1000, 4000), 0.01);
}

TEST(SoundMeter, AWavFileReadsBackAsWritten) {
    TempDir dir;
    const Wav wav = Tone(440, -6, 0.1, 2, 22050);
    ASSERT_TRUE(WriteWav(dir.File("tone.wav"), wav));
    const Wav back = ReadWav(dir.File("tone.wav"));
    EXPECT_EQ(back.rate, 22050);
    EXPECT_EQ(back.channels, 2);
    ASSERT_EQ(back.samples.size(), wav.samples.size());
    for (std::size_t i = 0; i < wav.samples.size(); ++i)
        ASSERT_NEAR(back.samples[i], wav.samples[i], 1.0 / 32768);
    EXPECT_NEAR(back.Slice(0.05, 1).Seconds(), 0.05, 1e-4);
    EXPECT_THROW(ReadWav(dir.File("missing.wav")), std::runtime_error);
}
