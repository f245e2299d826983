// The mixer as a listener hears it: nothing it does makes a step (stops, restarts, a pause, a
// voice given up for a new one), clips play at their own rate and pitch, loops have no seam, a
// pause holds every voice where it is, and the limiter holds the true peak under -1 dBTP by
// bringing its gain down before a peak arrives, leaving anything quieter untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SoundMeter.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// A sine of `hz` from phase 0, mono at `rate`.
std::shared_ptr<AudioClip> Sine(const std::string& name, double hz, float amplitude, double seconds,
                                int rate = Mixer::kRate) {
    const auto frames = std::size_t(seconds * rate);
    return AudioClip::Lazy(name, rate, 1, frames, [=] {
        std::vector<float> s(frames);
        for (std::size_t i = 0; i < frames; ++i)
            s[i] = amplitude * float(std::sin(kTau * hz * double(i) / rate));
        return s;
    });
}

// Renders the mixer into a growing recording.
struct Recording {
    Mixer& mixer;
    sound_meter::Wav wav{Mixer::kRate, Mixer::kChannels, {}};
    void Frames(std::size_t frames) {
        std::vector<std::int16_t> block(frames * Mixer::kChannels);
        mixer.Render(block.data(), frames);
        for (std::int16_t v : block) wav.samples.push_back(float(v) / 32767);
    }
    void Seconds(double s) { Frames(std::size_t(s * Mixer::kRate)); }
    std::size_t Now() const { return wav.Frames(); }
};

// The frame of the recording at which the mixer's `frame` is heard.
std::size_t Heard(const Mixer& mixer, std::size_t frame) { return frame + mixer.Latency(); }

float LoudestAfter(const sound_meter::Wav& wav, std::size_t frame) {
    float loudest = 0;
    for (std::size_t f = frame; f < wav.Frames(); ++f)
        loudest = std::max(loudest, std::abs(wav.At(f, 0)));
    return loudest;
}
}  // namespace

TEST(Mixer, NothingItDoesToAVoiceMakesAStep) {
    // A low sine whose own steps are small (at most 0.007 of full scale), cut at its crest: a cut
    // without a fade would step by half the full scale.
    const auto tone = Sine("tone", 100, 0.5f, 2);
    struct Case {
        const char* what;
        std::function<void(Mixer&, int voice)> act;
        bool silentAfter;
    } cases[] = {
        {"stopped", [](Mixer& m, int v) { m.Stop(v); }, true},
        {"restarted (the old voice fades under the new one)",
         [&](Mixer& m, int v) {
             m.Stop(v);
             m.Start({tone});
         },
         false},
        {"the game paused", [](Mixer& m, int) { m.SetPaused(true); }, true},
        {"given up for a new voice beyond the last",
         [&](Mixer& m, int) {
             for (std::size_t i = 0; i < Mixer::kVoices; ++i) m.Start({Sine("quiet", 100, 0, 2)});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        Recording rec{mixer};
        const int voice = mixer.Start({tone});
        rec.Frames(4520);  // the tone's crest: 100 Hz, 10.25 periods in
        const std::size_t cut = rec.Now();
        c.act(mixer, voice);
        rec.Seconds(0.1);
        EXPECT_GT(std::abs(rec.wav.At(Heard(mixer, cut - 1), 0)), 0.49f) << "cut at the crest";
        EXPECT_LT(sound_meter::LargestStep(rec.wav, 0, rec.Now()), 0.01);
        if (c.silentAfter) {
            EXPECT_EQ(LoudestAfter(rec.wav, Heard(mixer, cut) + std::size_t(0.021 * Mixer::kRate)),
                      0)
                << "silent 20 ms after";
        }
    }
}

TEST(Mixer, AStartBeyondTheLastVoiceGivesUpTheOldestThatDoesNotLoop) {
    Mixer mixer;
    std::vector<std::string> ended;
    mixer.SetWatch({[&](const Mixer::VoiceEnd& e) { ended.push_back(e.clip); }, nullptr});
    mixer.Start({Sine("loop", 100, 0.01f, 1), 1, 1, true});
    mixer.Start({Sine("oldest once", 100, 0.01f, 1)});
    for (std::size_t i = 2; i < Mixer::kVoices; ++i) mixer.Start({Sine("later", 100, 0.01f, 1)});
    mixer.Start({Sine("new", 100, 0.01f, 1)});
    Recording rec{mixer};
    rec.Seconds(0.1);
    EXPECT_EQ(ended, std::vector<std::string>{"oldest once"});
}

TEST(Mixer, ClipsPlayAtTheirOwnRateAndPitchAndEndWhenTheyRunOut) {
    struct Case {
        int rate;
        float pitch;
        double heardHz;
        double seconds;
    } cases[] = {{44100, 1, 441, 0.5}, {22050, 1, 441, 0.5}, {11025, 2, 882, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch));
        Mixer mixer;
        Recording rec{mixer};
        mixer.Start({Sine("tone", 441, 0.5f, 0.5, c.rate), 1, c.pitch});
        rec.Seconds(0.7);
        // Rising zero crossings over the first 0.2 s heard.
        int crossings = 0;
        const std::size_t from = Heard(mixer, 0), to = from + Mixer::kRate / 5;
        for (std::size_t f = from + 1; f < to; ++f)
            if (rec.wav.At(f - 1, 0) < 0 && rec.wav.At(f, 0) >= 0) ++crossings;
        EXPECT_NEAR(crossings, c.heardHz / 5, 1);
        const auto end = Heard(mixer, std::size_t(c.seconds * Mixer::kRate));
        EXPECT_GT(std::abs(rec.wav.At(end - 20, 0)) + std::abs(rec.wav.At(end - 30, 0)), 0.1f);
        EXPECT_EQ(LoudestAfter(rec.wav, end + 2), 0) << "silent once the clip has run out";
    }
}

TEST(Mixer, ALoopHasNoSeamAndEndsAtTheEndOfThePassItIsUnloopedIn) {
    Mixer mixer;
    Recording rec{mixer};
    // 0.1 s of 100 Hz: ten whole periods, so the loop is seamless in the clip itself.
    const int voice = mixer.Start({Sine("hum", 100, 0.5f, 0.1), 1, 1, true});
    rec.Seconds(0.35);
    mixer.SetLoop(voice, false);
    rec.Seconds(0.2);
    EXPECT_LT(sound_meter::LargestStep(rec.wav, 0, rec.Now()), 0.01);
    EXPECT_GT(LoudestAfter(rec.wav, Heard(mixer, std::size_t(0.38 * Mixer::kRate))), 0.45f);
    EXPECT_EQ(LoudestAfter(rec.wav, Heard(mixer, std::size_t(0.4 * Mixer::kRate) + 2)), 0);
}

TEST(Mixer, APauseHoldsEveryVoiceWhereItIsAndASoundStartedMeanwhileWaits) {
    Mixer mixer;
    Recording rec{mixer};
    const double hz = 37;
    mixer.Start({Sine("tone", hz, 0.3f, 3)});
    rec.Seconds(0.505);
    mixer.SetPaused(true);
    mixer.Start({Sine("later", hz, 0.3f, 3)});  // a switch of the pause panel, say
    rec.Seconds(0.9);
    EXPECT_EQ(LoudestAfter(rec.wav.Slice(0.6, 1.405), 0), 0) << "silent";
    mixer.SetPaused(false);
    rec.Seconds(0.5);
    // Each goes on from where it was: both ran through the 10 ms fade out, then stood still
    // until the pause ended at 1.405 s.
    const double at = 1.8;
    const double expected = 0.3 * std::sin(kTau * hz * (0.515 + at - 1.405)) +
                            0.3 * std::sin(kTau * hz * (0.01 + at - 1.405));
    EXPECT_NEAR(rec.wav.At(Heard(mixer, std::size_t(at * Mixer::kRate)), 0), expected, 0.01);
    EXPECT_LT(sound_meter::LargestStep(rec.wav, 0, rec.Now()), 0.01);
}

TEST(Mixer, TheLimiterHoldsTheTruePeakWithoutTouchingWhatIsQuieter) {
    // A sine at a quarter of the rate, sampled 45 degrees off its crests: every sample is at 0.71
    // of its true peak of 0.99.
    const auto between = AudioClip::Lazy("between", Mixer::kRate, 1, Mixer::kRate, [] {
        std::vector<float> s(Mixer::kRate);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = 0.99f * float(std::sin(kTau * (double(i) / 4 + 0.125)));
        return s;
    });
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<AudioClip>> clips;
    } cases[] = {
        {"one quiet tone", {Sine("quiet", 300, 0.5f, 1)}},
        {"three loud tones at once",
         {Sine("a", 300, 0.7f, 1), Sine("b", 450, 0.7f, 1), Sine("c", 600, 0.7f, 1)}},
        {"peaks between the samples", {between}},
    };
    const double ceiling = std::pow(10.0, -1.5 / 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_meter::Wav dry{Mixer::kRate, 1, std::vector<float>(Mixer::kRate, 0.0f)};
        Mixer mixer;
        float lowest = 1;
        mixer.SetWatch({nullptr, [&](float gain) { lowest = std::min(lowest, gain); }});
        Recording rec{mixer};
        for (const auto& clip : c.clips) {
            mixer.Start({clip});
            for (std::size_t i = 0; i < dry.samples.size(); ++i)
                dry.samples[i] += clip->Samples()[i];
        }
        rec.Seconds(1.2);
        const double dryPeak = std::pow(10.0, sound_meter::TruePeak(dry) / 20);
        EXPECT_LE(sound_meter::TruePeak(rec.wav), -1.0);
        EXPECT_NEAR(lowest, std::min(1.0, ceiling / dryPeak), 0.02)
            << "down to what the peaks need, not further";
        if (lowest == 1) {
            const std::size_t f = Heard(mixer, 1000);
            EXPECT_NEAR(rec.wav.At(f, 0), dry.samples[1000], 1e-4) << "untouched";
        }
    }
}

TEST(Mixer, AWatchHearsHowEachVoiceEnded) {
    Mixer mixer;
    std::vector<Mixer::VoiceEnd> ends;
    mixer.SetWatch({[&](const Mixer::VoiceEnd& e) { ends.push_back(e); }, nullptr});
    Recording rec{mixer};
    // A clip that ends on a step of 0.5 (it stops at its crest), and one that is stopped.
    mixer.Start({Sine("cut short", 100, 0.5f, 0.0025)});
    const int stopped = mixer.Start({Sine("stopped", 100, 0.5f, 1)});
    rec.Seconds(0.1);
    mixer.Stop(stopped);
    rec.Seconds(0.1);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].clip, "cut short");
    EXPECT_FALSE(ends[0].stopped);
    EXPECT_NEAR(ends[0].largestStep, 0.5, 0.01);
    EXPECT_EQ(ends[1].clip, "stopped");
    EXPECT_TRUE(ends[1].stopped);
    EXPECT_LT(ends[1].largestStep, 0.01);
}
