// Each level's win and loss as the player hears them, recorded through --audio-out while the
// mixer is watched: no voice ends on a step (every stop fades, every clip ends in its own decay),
// the mix stays under -1 dBTP with the limiter never dipping more than 2 dB, the end of a level is
// heard at once, its moments are heard, and the loss is about as loud as the win.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "SoundMeter.h"
#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "app/SoundOutput.h"
#include "support/CaseName.h"
#include "support/InProcessRun.h"
#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
struct Heard {
    sound_meter::Wav wav;
    TraceLines trace;
    std::vector<platform::Mixer::VoiceEnd> ends;
    float lowestGain = 1;
    double lowestAt = 0;  // seconds: the mixer renders once a frame
};

// Long enough for the script's last command and the popup or level that follows it.
double SecondsFor(const std::string& script) {
    return std::max(WholeRun::LastCommandTime(script) + 3, 10.5);
}

Heard Record(const TempDir& dir, const std::string& name, int level) {
    const std::string script = WholeRun::Solution(name + ".script");
    Options o = InProcessRun(dir, name, SecondsFor(script));
    o.script = script;
    o.audioOut = dir.File(name + ".wav");
    o.level = level;
    Heard heard;
    EXPECT_EQ(
        RunHeadless(o,
                    [&, watching = false](Game& game, double) mutable {
                        // From the end of the first frame on: before it only the music starts.
                        if (std::exchange(watching, true)) return;
                        game.Sound().GetMixer()->SetWatch(
                            {[&](const platform::Mixer::VoiceEnd& e) { heard.ends.push_back(e); },
                             [&, frame = 1](float gain) mutable {
                                 if (gain < heard.lowestGain) {
                                     heard.lowestGain = gain;
                                     heard.lowestAt = frame / 60.0;
                                 }
                                 ++frame;
                             }});
                    }),
        0);
    heard.wav = sound_meter::ReadWav(*o.audioOut);
    heard.trace = ReadTrace(*o.trace);
    return heard;
}

struct Script {
    const char* name;
    // Sources of the level's moments the run must play.
    std::vector<std::string> sounds;
};
struct LevelRuns {
    const char* what;
    Script win;
    std::vector<Script> losses;
};

class RunSound : public ::testing::TestWithParam<LevelRuns> {};
}  // namespace

TEST_P(RunSound, NothingStepsNothingClipsEveryEndIsHeardAndTheLossIsAsLoudAsTheWin) {
    const LevelRuns& c = GetParam();
    const int level = LevelNumberOf(c.what);
    ASSERT_GT(level, 0);
    TempDir dir;
    std::vector<Script> scripts{c.win};
    scripts.insert(scripts.end(), c.losses.begin(), c.losses.end());
    std::vector<double> loudness;
    for (const Script& script : scripts) {
        const std::string name = script.name;
        SCOPED_TRACE(name);
        const Heard heard = Record(dir, name, level);
        for (const auto& end : heard.ends)
            EXPECT_LE(end.largestStep, 0.02) << end.clip << (end.stopped ? " stopped" : " ran out");
        EXPECT_LE(sound_meter::TruePeak(heard.wav), -1.0);
        EXPECT_GE(20 * std::log10(heard.lowestGain), -2.0)
            << "the limiter dips at " << heard.lowestAt << " s";
        const auto endgames = Events(heard.trace, "endgame");
        ASSERT_FALSE(endgames.empty());
        for (const auto& end : endgames) {
            bool heardAtOnce = false;
            for (const auto& s : Events(heard.trace, "sound"))
                heardAtOnce |= s["op"] == "play" && s["name"] != "BgMusic" &&
                               s["t"].get<double>() >= end["t"].get<double>() - 1e-9 &&
                               s["t"].get<double>() <= end["t"].get<double>() + 0.1;
            EXPECT_TRUE(heardAtOnce) << "the end at " << end["t"] << " s";
        }
        for (const std::string& source : script.sounds)
            EXPECT_FALSE(Find(heard.trace, "sound", {{"name", source}, {"op", "play"}}).is_null())
                << source << " is not heard";
        loudness.push_back(sound_meter::IntegratedLoudness(heard.wav));
        // What was heard, in the test's record (--gtest_output=xml:FILE).
        std::ostringstream measured;
        measured << "LUFS " << loudness.back() << ", phone "
                 << sound_meter::PhoneLoudness(heard.wav) << ", dBTP "
                 << sound_meter::TruePeak(heard.wav) << ", deepest dip "
                 << 20 * std::log10(heard.lowestGain) << " dB";
        ::testing::Test::RecordProperty(name, measured.str());
    }
    for (std::size_t i = 1; i < loudness.size(); ++i)
        EXPECT_NEAR(loudness[i], loudness[0], 3.0) << scripts[i].name << " against the win, LUFS";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RunSound,
    ::testing::Values(
        LevelRuns{"oldman",
                  {"oldman.win", {"Start", "Laser", "Victory", "Panel", "Coin"}},
                  {{"oldman.lose", {"Start", "MaleDead1", "Landing", "Loss", "Panel"}}}},
        LevelRuns{"bandit",
                  {"bandit.win", {"Gunshot", "Dodge", "BulletFlight", "Victory"}},
                  {{"bandit.lose1", {"Gunshot", "BulletFlight", "FemaleDead", "Loss"}},
                   {"bandit.lose2", {"Dodge", "Grab", "Loss"}}}},
        LevelRuns{"fire",
                  {"fire.win", {"Catch", "Victory"}},
                  {{"fire.lose", {"Landing", "FemaleDead", "Loss"}}}},
        LevelRuns{"running",
                  {"running.win", {"Whistle", "FinishBell", "Victory"}},
                  {{"running.lose", {"Whistle", "FinishBell", "Loss"}}}},
        LevelRuns{"redlight",
                  {"redlight.win", {"RobotTurn", "RobotLook", "Gunshot", "Victory"}},
                  {{"redlight.lose", {"RobotTurn", "RobotLook", "Gunshot", "Loss"}}}}),
    CaseName());
