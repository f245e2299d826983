// A run's sound file (--audio-out) is what its mixer plays, on the trace's time: the same file
// from every run of the same script, seed and step, as long as the run, and each sound starting
// on the sample of the frame that started it.
#include <gtest/gtest.h>

#include <fstream>

#include "SoundMeter.h"
#include "app/HeadlessRunner.h"
#include "support/InProcessRun.h"
#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
struct Recorded {
    sound_meter::Wav wav;
    TraceLines trace;
    std::string bytes;
};

Recorded Record(const TempDir& dir, const std::string& name, const std::string& script,
                double seconds) {
    Options o = InProcessRun(dir, name, seconds);
    o.script = dir.File(name + ".script");
    std::ofstream(*o.script) << script;
    o.audioOut = dir.File(name + ".wav");
    o.level = LevelNumberOf("oldman");
    EXPECT_EQ(RunHeadless(o), 0);
    std::ifstream in(*o.audioOut, std::ios::binary);
    return {sound_meter::ReadWav(*o.audioOut), ReadTrace(*o.trace),
            std::string(std::istreambuf_iterator<char>(in), {})};
}
}  // namespace

TEST(AudioOut, ARunIsRecordedTheSameEveryTimeForItsWholeLengthOnTheTracesTime) {
    TempDir dir;
    const std::string press = "0.5 tap\n3.45 down @SpeedUpButton\n";
    const Recorded first = Record(dir, "first", press, 5), again = Record(dir, "again", press, 5);
    const Recorded without = Record(dir, "without", "0.5 tap\n", 5);
    EXPECT_EQ(first.wav.rate, 44100);
    EXPECT_EQ(first.wav.channels, 2);
    EXPECT_EQ(first.wav.Frames(), 5u * 44100);
    EXPECT_TRUE(first.bytes == again.bytes) << "the same run gives the same file";
    EXPECT_GT(sound_meter::IntegratedLoudness(first.wav), -40) << "the music and the level play";

    // The two runs are the same until the press: its tap and laser are the first difference.
    auto tap = Find(first.trace, "sound", {{"name", "ButtonTap"}, {"op", "play"}});
    ASSERT_FALSE(tap.is_null());
    ASSERT_EQ(first.wav.samples.size(), without.wav.samples.size());
    std::size_t differ = 0;
    while (differ < first.wav.samples.size() &&
           first.wav.samples[differ] == without.wav.samples[differ])
        ++differ;
    const double heard = double(differ / 2) / 44100;
    EXPECT_GE(heard, tap["t"].get<double>());
    // A frame is 17 ms; the tap and the laser rise out of the 16-bit rounding within their
    // first few milliseconds.
    EXPECT_LT(heard, tap["t"].get<double>() + 0.008) << "within its frame's first samples";
}
