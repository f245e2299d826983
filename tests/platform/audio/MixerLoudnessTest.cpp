// The game's loudest sounds at once do not clip on the sound device, and a sound alone keeps its
// level. SDL's "disk" driver writes what the device would play to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/MixerAudioBackend.h"
#include "platform/content/AssetStore.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

using namespace platform;

namespace {
struct Voice {
    const char* clip;
    float volume;  // as the game's sources give it
};
struct Meeting {
    const char* what;
    std::vector<Voice> voices;
};

struct Heard {
    int fullScale = 0;  // samples at either end of the 16-bit range
    int peak = 0;
};

// Plays the voices together for half a second through the disk driver.
Heard Play(const std::vector<Voice>& voices) {
    TempDir dir;
    const std::string out = dir.File("out.raw");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string savedDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    AssetStore store(SPEEDGAME_CONTENT_DIR);
    {
        auto backend = MixerAudioBackend::Open();
        EXPECT_NE(backend, nullptr);
        if (backend) {
            for (const Voice& v : voices)
                backend->Start(AudioClip::LoadAsset(store, v.clip), v.volume, -1, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    if (driver)
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    Heard heard;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, &bytes[i], 2);
        if (s >= 32767 || s <= -32767) ++heard.fullScale;
        heard.peak = std::max(heard.peak, std::abs(int(s)));
    }
    return heard;
}

class MixerLoudness : public ::testing::TestWithParam<Meeting> {};
}  // namespace

TEST_P(MixerLoudness, SoundsThatMeetStayBelowFullScale) {
    const Heard heard = Play(GetParam().voices);
    EXPECT_EQ(heard.fullScale, 0);
    EXPECT_GT(heard.peak, 0.8 * 32767) << "limited, not muted";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerLoudness,
    ::testing::Values(
        Meeting{"hit with the laser over the music",
                {{"sounds/bg_music", 0.45f}, {"sounds/laser_loop", 0.6f}, {"sounds/hit_0", 1}}},
        Meeting{"victory after a hit",
                {{"sounds/bg_music", 0.45f}, {"sounds/hit_1", 1}, {"sounds/victory", 1}}},
        Meeting{"everything at once",
                {{"sounds/bg_music", 0.45f},
                 {"sounds/laser_loop", 0.6f},
                 {"sounds/hit_2", 1},
                 {"sounds/male_dead_0", 1},
                 {"sounds/gunshot", 1},
                 {"sounds/victory", 1}}}),
    CaseName());

TEST(MixerSoundAlone, KeepsItsLevel) {
    const Heard heard = Play({{"sounds/hit_0", 1}});  // its peak is 0.9 of full scale
    EXPECT_EQ(heard.fullScale, 0);
    EXPECT_NEAR(heard.peak, 29490, 300);
}
