// Sound sources keep their own state and timing on the game's unscaled clock, whichever backend
// is heard; play and stop go into the trace; clips of any WAV format load at their own rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetStore.h"
#include "platform/io/Trace.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// Drives one sound source through play, stop, loop and mute on a stepped clock, and checks it by
// its own state, by the trace and by the calls it makes to a backend. The trace, the muted groups
// and the backend are reached through their classes and not through a source, so whatever a test
// sets there has to be put back before the next one. The device fixture builds on the plain one
// and puts a recording backend in place of the mixer. The clip tests use no source: they write WAV
// files into a temporary directory and load them through an asset store.
class AudioSourceTest : public ::testing::Test {
protected:
    TestWorld w;
    std::ostringstream trace;
    // Belongs to the object in the world; valid as long as that object lives.
    AudioSource* source = nullptr;

    AudioSourceTest() {
        source = w.Create("Horn").AddComponent<AudioSource>();
        // A silent clip of exactly one second needs no file and makes the times in the tests easy
        // to follow.
        source->SetClip(AudioClip::Silence("horn", 1.0f));
        Trace::Attach(&trace);
    }
    // Runs before the members are destroyed, so the trace lets go of the stream while it still
    // exists.
    ~AudioSourceTest() override { Trace::Attach(nullptr); }
    // Steps of 0.02 s, 50 to the second: 0.9 s is 45 steps. The added 0.5 rounds to the nearest
    // step.
    void Seconds(float s) { w.Step(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};
}  // namespace

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOnUnscaledTime) {
    // On scaled time the one-second clip would last 4 s; here it must be over after 1.1 s.
    w.world.GetTime().timeScale = 0.25f;  // slow motion does not stretch sounds
    source->Play();
    Seconds(0.9f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceStartsItsClipAgainUntilTheLoopIsCleared) {
    source->Play();
    source->SetLoop(true);
    Seconds(2.5f);
    EXPECT_TRUE(source->IsPlaying());
    // Two full passes and half of the third. The tolerance is a little more than one step of 0.02
    // s.
    EXPECT_NEAR(source->Time(), 0.5f, 0.03f);
    source->SetLoop(false);  // plays to the end of this pass, then ends
    // The pass was at 0.5 s when the loop was cleared: 0.9 s is still inside it, 1.1 s is past its
    // end.
    Seconds(0.4f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayAndStopAreTracedAndStoppingASilentSourceIsNot) {
    // Nothing plays yet, so this stop must leave no line, and neither must the second one in a row
    // below.
    source->Stop();
    source->Play();
    source->Play();  // a restart is a start
    source->Stop();
    source->Stop();
    EXPECT_NE(trace.str().find("\"ev\":\"sound\",\"name\":\"Horn\""), std::string::npos);
    std::istringstream lines(trace.str());
    std::vector<std::string> ops;
    // Cuts each line down to its last field, which works because op is the last one written.
    for (std::string line; std::getline(lines, line);)
        ops.push_back(line.substr(line.rfind("\"op\":")));
    // Five calls give three lines: the restart is traced as a second play, with no stop in
    // between.
    EXPECT_EQ(ops, (std::vector<std::string>{"\"op\":\"play\"}", "\"op\":\"play\"}",
                                             "\"op\":\"stop\"}"}));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSound) {
    source->Play();
    source->Owner().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

// A muted group plays nothing at all (no voice, no trace event); what loops comes back when the
// group is heard again, what played once does not.
TEST_F(AudioSourceTest, AMutedGroupIsSilentAndItsLoopsComeBackWhenItIsHeardAgain) {
    auto* music = w.Create("Music").AddComponent<AudioSource>();
    music->SetClip(AudioClip::Silence("tune", 1.0f));
    music->group = AudioGroup::Music;
    music->SetLoop(true);
    music->Play();
    source->Play();
    // Drops the lines of the two starts, so that what follows holds just the effects of muting.
    trace.str("");

    AudioSource::SetMuted(AudioGroup::Sounds, true);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());  // the other group is heard
    // Asked for while muted: it must neither sound now, nor add a line to the trace, nor come back
    // later.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    AudioSource::SetMuted(AudioGroup::Music, true);
    EXPECT_FALSE(music->IsPlaying());
    // No step has been taken, so time and frame are still 0 and the text can be compared whole.
    EXPECT_EQ(trace.str(),
              "{\"t\":0.0,\"frame\":0,\"ev\":\"sound\",\"name\":\"Horn\",\"op\":\"stop\"}\n"
              "{\"t\":0.0,\"frame\":0,\"ev\":\"sound\",\"name\":\"Music\",\"op\":\"stop\"}\n");

    trace.str("");
    AudioSource::SetMuted(AudioGroup::Sounds, false);
    AudioSource::SetMuted(AudioGroup::Music, false);
    EXPECT_FALSE(source->IsPlaying());  // a sound asked for while muted is past
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(trace.str(),
              "{\"t\":0.0,\"frame\":0,\"ev\":\"sound\",\"name\":\"Music\",\"op\":\"play\"}\n");
}

TEST_F(AudioSourceTest, ALoopStoppedWhileMutedStaysStoppedWhenHeardAgain) {
    // A loop is needed here: a sound that plays once would not come back after muting anyway, and
    // the test would prove nothing.
    source->SetLoop(true);
    AudioSource::SetMuted(AudioGroup::Sounds, true);
    source->Play();  // asked for while muted...
    source->Stop();  // ...and let go before the group is heard
    // This also leaves the group audible for the tests that follow.
    AudioSource::SetMuted(AudioGroup::Sounds, false);
    EXPECT_FALSE(source->IsPlaying());
}

namespace {
// A PCM WAV file of one channel: `data` holds its samples as they are stored.
void WriteMonoWav(const std::filesystem::path& path, std::uint32_t rate, std::uint16_t bits,
                  const std::string& data) {
    // The stream closes on return, so callers can load or resize the file straight away.
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // With one channel a frame is a single sample: 1 byte at 8 bits, 2 bytes at 16.
    const std::uint16_t frameBytes = bits / 8;
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, then the samples.
    u32(36 + std::uint32_t(data.size()));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // one channel
    u32(rate);
    // Bytes a second, for example 44100 * 2 = 88200 for 16-bit samples.
    u32(rate * frameBytes);
    u16(frameBytes);
    u16(bits);
    out.write("data", 4);
    u32(std::uint32_t(data.size()));
    out << data;
}
}  // namespace

TEST(AudioClipTest, AnyWavFormatLoadsAtItsOwnRateWithItsLength) {
    TempDir dir;
    // Half a second of 8-bit mono at 22050 Hz.
    const std::uint32_t rate = 22050, frames = rate / 2;
    std::string data;
    // Even samples are 56 and odd ones 200, equally far below and above 128, the silent level of
    // 8-bit WAV.
    for (std::uint32_t i = 0; i < frames; ++i) data += static_cast<char>(i % 2 ? 200 : 56);
    WriteMonoWav(dir.File("beep.wav"), rate, 8, data);
    AssetStore store(dir.Path().string());
    auto clip = store.Get<AudioClip>("beep");
    EXPECT_EQ(clip->Rate(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    ASSERT_EQ(clip->Samples().size(), frames);
    // (200 - 128) / 128 is 0.5625, and the sample after it is -0.5625. Bytes read as signed would
    // fail both.
    EXPECT_NEAR(clip->Samples()[1], (200 - 128) / 128.0f, 0.01f);
    EXPECT_NEAR(clip->Samples()[2], (56 - 128) / 128.0f, 0.01f);
    EXPECT_THROW(store.Get<AudioClip>("missing"), ContentError);
}

TEST(AudioClipTest, SixteenBitSamplesKeepTheirValues) {
    TempDir dir;
    // Both ends of the range are included: -32768 must become exactly -1, and 32767 stays just
    // below 1.
    const std::vector<std::int16_t> mono = {0, 1000, -1000, 32767, -32768, 7};
    WriteMonoWav(dir.File("tick.wav"), 44100, 16,
                 std::string(reinterpret_cast<const char*>(mono.data()), mono.size() * 2));
    AssetStore store(dir.Path().string());
    auto clip = store.Get<AudioClip>("tick");
    EXPECT_FLOAT_EQ(clip->Length(), float(mono.size()) / 44100);
    const std::vector<float>& samples = clip->Samples();
    ASSERT_EQ(samples.size(), mono.size());
    // One step of a 16-bit sample is about 3e-5, so the tolerance of 1e-6 shows a value that is
    // off by even one.
    for (std::size_t i = 0; i < mono.size(); ++i)
        EXPECT_NEAR(samples[i], mono[i] / 32768.0f, 1e-6f) << "frame " << i;
    EXPECT_EQ(&clip->Samples(), &samples);  // decoded once
}

TEST(AudioClipTest, AFileThatIsNotASoundFailsAtLoad) {
    TempDir dir;
    std::ofstream(dir.File("broken.wav"), std::ios::binary) << "RIFF\x04\0\0\0WAVE";
    AssetStore store(dir.Path().string());
    EXPECT_THROW(store.Get<AudioClip>("broken"), ContentError);
}

TEST(AudioClipTest, ASoundFileAboveTheMediaLimitIsRefusedUnread) {
    TempDir dir;
    // The file starts out as a proper sound, so its size is what gets it refused.
    WriteMonoWav(dir.File("long.wav"), 22050, 8, std::string(100, char(128)));
    std::filesystem::resize_file(dir.File("long.wav"), AssetStore::kMaxMediaBytes + 1);  // sparse
    AssetStore store(dir.Path().string());
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too: it must
    // give the length, 64 * 1024 * 1024 + 1, and the limit.
    try {
        store.Get<AudioClip>("long");
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "long.wav: is 67108865 bytes long, more than the 64 MiB a content file"),
                  std::string::npos)
            << e.what();
    }
}

namespace {
// Records what a source asks of the mixer.
struct DeviceLog final : AudioBackend {
    std::vector<std::string> calls;
    int voices = 0;
    int Start(const Voice& v) override {
        // The pitch is logged in whole tenths, rounded, so the expected texts hold no
        // floating-point digits: pitch 2 reads 20/10.
        calls.push_back(std::string(v.loop ? "start looping" : "start once") + " at pitch " +
                        std::to_string(int(v.pitch * 10 + 0.5f)) + "/10");
        // Voices are numbered from 1 in the order they start, which lets a test tell which start a
        // later stop or loop refers to.
        return ++voices;
    }
    void Stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void SetLoop(int voice, bool loop) override {
        calls.push_back((loop ? "loop " : "unloop ") + std::to_string(voice));
    }
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
};

class AudioSourceDevice : public AudioSourceTest {
protected:
    // A view of the backend that Audio owns after the move; it must not be used once another
    // backend is set.
    DeviceLog* device = nullptr;
    AudioSourceDevice() {
        auto log = std::make_unique<DeviceLog>();
        device = log.get();
        Audio::SetBackend(std::move(log));
    }
    // Runs ahead of the base destructor, so the log is taken out while the source and its world
    // still exist.
    ~AudioSourceDevice() override { Audio::SetBackend(nullptr); }
};
}  // namespace

// The mixer loops a looping clip itself, so no pass ends in a gap or a click.
TEST_F(AudioSourceDevice, ALoopIsHandedToTheMixerAndEndsAtTheEndOfItsPass) {
    struct Case {
        const char* what;
        bool loopBeforePlay;
        std::vector<std::string> calls;
    } cases[] = {
        {"loop, then play", true, {"start looping at pitch 10/10", "unloop 1"}},
        {"play, then loop in that frame",
         false,
         {"start once at pitch 10/10", "loop 1", "unloop 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The source serves both cases, so it is brought back to rest first. The log is cleared
        // after that, as the stop and the loop change may add calls, and the numbering restarts so
        // that the voice is 1 again.
        source->Stop();
        source->SetLoop(false);
        device->calls.clear();
        device->voices = 0;
        if (c.loopBeforePlay) source->SetLoop(true);
        source->Play();
        // In the first case the loop is already set, and this repeat must not reach the mixer.
        source->SetLoop(true);
        // Two ends of a pass go by without a new start in the log: the source leaves the repeating
        // to the mixer.
        Seconds(2.3f);
        source->SetLoop(false);
        EXPECT_EQ(device->calls, c.calls);
        // The third pass has 0.7 s left when the loop is cleared, so 0.8 s takes it past its end.
        Seconds(0.8f);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceDevice, ARestartStopsTheVoiceHeardSoFarAndStartsANewOne) {
    source->Play();
    Seconds(0.3f);
    source->Play();
    source->Stop();
    // The trace shows a restart as a bare play, but the mixer must be told to stop voice 1 first,
    // or both would be heard together.
    EXPECT_EQ(device->calls, (std::vector<std::string>{"start once at pitch 10/10", "stop 1",
                                                       "start once at pitch 10/10", "stop 2"}));
}

TEST_F(AudioSourceDevice, APitchedClipIsHandedOverAtItsPitchAndLastsItsPitchedLength) {
    source->pitch = 2;
    source->Play();
    EXPECT_EQ(device->calls, (std::vector<std::string>{"start once at pitch 20/10"}));
    // The clip must end after 0.5 s; the two checks lie just before and just after that.
    Seconds(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(source->IsPlaying()) << "a one-second clip an octave up lasts half a second";
}
