// The sound manager through the silent backend: which source each event plays, the car-sound
// loop's switching and timing, the looping laser and the music in recording mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "flow/GameManager.h"
#include "fx/SoundManager.h"
#include "platform/core/Random.h"
#include "platform/core/RunSettings.h"
#include "platform/io/Trace.h"
#include "support/ContentFixture.h"

using platform::AudioClip;
using platform::AudioSource;

namespace {
// The fixture finds sources by these names, both in the scene and in the trace, so a renamed child
// breaks the lookups. The order inside the lists matters too: the tests expect Hit0 as the first
// hit sound and Man1 as the second male one. Two entries per list are enough to tell a fixed pick
// from a random one.
const char* kScene = R"({"name": "Game", "children": [
  {"name": "Sounds", "children": [
    {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": true, "loop": true}]},
    {"name": "Tap", "components": [{"type": "AudioSource"}]},
    {"name": "Win", "components": [{"type": "AudioSource"}]},
    {"name": "Laser", "components": [{"type": "AudioSource"}]},
    {"name": "Shot", "components": [{"type": "AudioSource"}]},
    {"name": "Girl", "components": [{"type": "AudioSource"}]},
    {"name": "Car0", "components": [{"type": "AudioSource"}]},
    {"name": "Car1", "components": [{"type": "AudioSource"}]},
    {"name": "Hit0", "components": [{"type": "AudioSource"}]},
    {"name": "Hit1", "components": [{"type": "AudioSource"}]},
    {"name": "Man0", "components": [{"type": "AudioSource"}]},
    {"name": "Man1", "components": [{"type": "AudioSource"}]}]},
  {"name": "Manager", "components": [{"type": "SoundManager",
    "bgMusic": {"ref": "../Sounds/Music", "component": "AudioSource"},
    "buttonTapSound": {"ref": "../Sounds/Tap", "component": "AudioSource"},
    "victorySound": {"ref": "../Sounds/Win", "component": "AudioSource"},
    "laserSound": {"ref": "../Sounds/Laser", "component": "AudioSource"},
    "gunshotSound": {"ref": "../Sounds/Shot", "component": "AudioSource"},
    "femaleDeadSound": {"ref": "../Sounds/Girl", "component": "AudioSource"},
    "carSounds": [{"ref": "../Sounds/Car0", "component": "AudioSource"},
                  {"ref": "../Sounds/Car1", "component": "AudioSource"}],
    "hitSounds": [{"ref": "../Sounds/Hit0", "component": "AudioSource"},
                  {"ref": "../Sounds/Hit1", "component": "AudioSource"}],
    "maleDeadSounds": [{"ref": "../Sounds/Man0", "component": "AudioSource"},
                       {"ref": "../Sounds/Man1", "component": "AudioSource"}]}]}]})";

class SoundManagerTest : public ::testing::Test {
protected:
    ContentFixture content;
    std::ostringstream trace;
    platform::SceneObject* root = nullptr;

    // The seed comes first so that random picks and pauses repeat from run to run, and the trace
    // is attached before the scene is built so that it also records what happens during loading.
    void SetUp() override {
        platform::Random::Seed(3);
        platform::Trace::Attach(&trace);
        root = &content.Build(kScene);
        // Every clip lasts 1 s; the music was playing from the scene's load.
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>()) {
            // Only the music is started again once its clip is in place; the other sources stay
            // silent until a test triggers them.
            bool music = s->Name() == "Music";
            s->SetClip(AudioClip::Silence(s->Name(), 1.0f));
            if (music) s->Play();
        }
    }
    // The trace stream is declared after content and so is destroyed before it. Without detaching
    // here, anything traced while the scene is torn down would go to a dead stream.
    void TearDown() override { platform::Trace::Attach(nullptr); }

    // The name must be one of the children of Sounds in kScene, as neither the lookup nor the
    // component is checked for null.
    AudioSource& Source(const std::string& name) {
        return *root->GetTransform().Find("Sounds/" + name)->Owner().GetComponent<AudioSource>();
    }
    // Silences the music as well, which otherwise plays from SetUp on.
    void StopAll() {
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>()) s->Stop();
    }
    // How many times the named sources were started, from the trace.
    int Plays(const std::string& name) const {
        // Counts over the whole trace since SetUp, so results add up within a test. The match
        // relies on the op following the name directly in each record, and the quotes around the
        // name keep "Car" from matching "Car0".
        int n = 0;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"name\":\"" + name + "\",\"op\":\"play\"") != std::string::npos) ++n;
        return n;
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 1.9 s is 95 frames.
    void Seconds(float s) { content.w.Step(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};
}  // namespace

// Checks all twelve sources after each event, so an event that starts a second sound fails just
// like one that starts the wrong sound.
TEST_F(SoundManagerTest, EachOneShotEventPlaysItsOwnSource) {
    struct Case {
        void (*play)();
        const char* source;
    };
    for (const Case& c :
         {Case{SoundManager::PlayTapSound, "Tap"}, Case{SoundManager::PlayVictorySound, "Win"},
          Case{SoundManager::PlayGunshotSound, "Shot"},
          Case{SoundManager::PlayGirlDeadSound, "Girl"},
          Case{SoundManager::PlayOldManDeadSound, "Man1"},
          Case{SoundManager::PlayBulletHitSound, "Hit0"}}) {
        // Clears the sound of the previous case and the music, either of which would otherwise
        // count as an unexpected source.
        StopAll();
        c.play();
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>())
            EXPECT_EQ(s->IsPlaying(), s->Name() == c.source) << c.source << ": " << s->Name();
    }
}

TEST_F(SoundManagerTest, RandomPicksReachEveryEntryWhileFixedOnesNeverVary) {
    // No time passes between the calls, so a source is often started while it is still playing;
    // the trace counts every start all the same.
    for (int i = 0; i < 60; ++i) {
        SoundManager::PlayManDeadSound();
        SoundManager::PlayHitSound();
        SoundManager::PlayOldManDeadSound();
        SoundManager::PlayBulletHitSound();
    }
    // 60 random picks of two: each side at least once by a wide margin.
    EXPECT_GT(Plays("Man0"), 0);
    // Man1 gets 60 fixed plays plus its share of the random ones. If Man0 is picked 28 times, Man1
    // has 60 + 32 = 92, and 92 - 60 equals 60 - 28.
    EXPECT_EQ(Plays("Man1") - 60, 60 - Plays("Man0")) << "each random pick plays exactly one";
    EXPECT_GT(Plays("Man1"), 60);
    EXPECT_GT(Plays("Hit1"), 0);
    EXPECT_GT(Plays("Hit0"), 60) << "the bullet hit is always the first hit sound";
}

TEST_F(SoundManagerTest, TheCarLoopPlaysOnePauseAfterSwitchingOnAndSwitchingOnTwiceStartsOneLoop) {
    // Set before switching on, so that the very first pause is exact as well.
    SoundManager::Timing().carSoundIntervalRandomness = 0;  // pauses of exactly 2 s
    SoundManager::ToggleCarSounds(true);
    // A second loop would double the count below to 8.
    SoundManager::ToggleCarSounds(true);
    EXPECT_TRUE(SoundManager::Instance()->CarSoundsOn());
    Seconds(1.9f);
    EXPECT_EQ(Plays("Car0") + Plays("Car1"), 0) << "not at once";
    Seconds(7.0f);  // t = 8.9: plays at 2, 4, 6 and 8
    EXPECT_EQ(Plays("Car0") + Plays("Car1"), 4);
}

TEST_F(SoundManagerTest, EveryCarSoundPauseIsDrawnAnewWithinTheSpread) {
    constexpr float kFrame = 0.02f;
    // With a pause of 2 s and a spread of 1.5 s the limits are 0.5 s and 3.5 s.
    const float shortest =
        SoundManager::Timing().carSoundInterval - SoundManager::Timing().carSoundIntervalRandomness;
    const float longest =
        SoundManager::Timing().carSoundInterval + SoundManager::Timing().carSoundIntervalRandomness;
    // The first pause runs from switching on.
    std::vector<double> playedAt{content.w.world.GetTime().time};
    SoundManager::ToggleCarSounds(true);
    for (int frame = 0, plays = 0; frame < 3000; ++frame) {  // 60 s
        content.w.Step(1, kFrame);
        const int now = Plays("Car0") + Plays("Car1");
        // Even the shortest pause spans many frames, so one frame holds at most one start and a
        // single time per rise in the count is enough.
        if (now > plays) playedAt.push_back(content.w.world.GetTime().time);
        plays = now;
    }
    // Pauses of at most 3.5 s, seen up to a frame late, put 17 plays into 60 s (17 x 3.52 =
    // 59.84). With the switching-on time in front that makes 18 entries. It also ensures that gaps
    // is not empty when its extremes are read below.
    ASSERT_GE(playedAt.size(), 18u);  // at most 3.5 s apart
    std::vector<double> gaps;
    for (std::size_t i = 1; i < playedAt.size(); ++i) gaps.push_back(playedAt[i] - playedAt[i - 1]);
    for (double gap : gaps) {
        // Starts are noticed only at the end of a frame, so a measured gap may be off by one frame
        // either way.
        EXPECT_GE(gap, shortest - kFrame);
        EXPECT_LE(gap, longest + kFrame);
    }
    // Drawn for every pause, on both sides of the mean.
    const auto [fewest, most] = std::minmax_element(gaps.begin(), gaps.end());
    // Drawing one pause and using it throughout would make all gaps nearly equal, so one of these
    // two checks would fail.
    EXPECT_LT(*fewest, SoundManager::Timing().carSoundInterval - 0.5f);
    EXPECT_GT(*most, SoundManager::Timing().carSoundInterval + 0.5f);
}

TEST_F(SoundManagerTest, SwitchingTheLoopOffCutsOffTheCarSoundAndEndsTheLoop) {
    SoundManager::Timing().carSoundIntervalRandomness = 0;
    SoundManager::ToggleCarSounds(true);
    // The sound starts at 2 s and its clip lasts until 3 s, so at 2.3 s it is still playing and
    // there is something to cut off.
    Seconds(2.3f);
    ASSERT_TRUE(Source("Car0").IsPlaying() || Source("Car1").IsPlaying());
    SoundManager::ToggleCarSounds(false);
    EXPECT_FALSE(Source("Car0").IsPlaying());
    EXPECT_FALSE(Source("Car1").IsPlaying());
    // Runs on to 7.3 s, past the plays that a surviving loop would make at 4 s and 6 s.
    Seconds(5);
    EXPECT_EQ(Plays("Car0") + Plays("Car1"), 1);
    EXPECT_NE(trace.str().find("\"op\":\"stop\""), std::string::npos);
}

// Switching off cuts the car sound only as the end of a running loop. Here the loop was never on,
// so a sound started on its own plays to its end.
TEST_F(SoundManagerTest, SwitchingOffBeforeAnyOnLeavesACarSoundPlaying) {
    SoundManager::PlayCarSoundOnce();
    SoundManager::ToggleCarSounds(false);
    EXPECT_TRUE(Source("Car0").IsPlaying() || Source("Car1").IsPlaying());
    EXPECT_FALSE(SoundManager::Instance()->CarSoundsOn());
}

TEST_F(SoundManagerTest, TheLaserLoopsUntilSwitchedOffAndStartsAgainWhenSwitchedOn) {
    SoundManager::ToggleLaserSound(false);  // not playing yet: still clears the loop, no harm
    EXPECT_FALSE(Source("Laser").IsPlaying());
    SoundManager::ToggleLaserSound(true);
    Seconds(2.5f);  // longer than its 1 s clip
    EXPECT_TRUE(Source("Laser").IsPlaying());
    // The scene does not set loop on this source, so the flag can only come from the toggle.
    EXPECT_TRUE(Source("Laser").Loop());
    SoundManager::ToggleLaserSound(false);
    EXPECT_FALSE(Source("Laser").IsPlaying());
    EXPECT_FALSE(Source("Laser").Loop());
    // Switching off has cleared the loop flag, so switching on again must set it anew as well as
    // start the source.
    SoundManager::ToggleLaserSound(true);
    EXPECT_TRUE(Source("Laser").IsPlaying());
    EXPECT_TRUE(Source("Laser").Loop());
}

// The music wakes before or after the manager, as the scene orders them.
class SoundManagerRecording : public ::testing::TestWithParam<bool> {};

// With the music first, it starts on waking and the manager has to stop it. With the manager
// first, it acts before the source wakes and has to keep the later start from happening.
TEST_P(SoundManagerRecording, InRecordingModeTheMusicIsSilentFromTheFirstFrame) {
    const bool musicFirst = GetParam();
    ContentFixture content;
    // Has to be set before the manager wakes, which happens in SetActive below.
    platform::RunSettings::Current().recording = true;
    // Asks for both looping and playing on waking, so silence can only be the manager's doing.
    const std::string music =
        R"({"name": "Music", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": true}]})";
    const std::string manager = R"({"name": "Manager", "components": [{"type": "SoundManager",
        "bgMusic": {"ref": "../Music", "component": "AudioSource"}}]})";
    // Built asleep, so that the clip is in place when both wake in the scene's order.
    platform::SceneObject& root =
        content.Build(R"({"name": "G", "active": false, "children": [)" +
                      (musicFirst ? music + "," + manager : manager + "," + music) + "]}");
    auto* source = root.GetTransform().Find("Music")->Owner().GetComponent<AudioSource>();
    source->SetClip(AudioClip::Silence("music", 5));
    root.SetActive(true);
    // No step runs after waking, so the music must already be off before the first frame.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->Loop());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, SoundManagerRecording, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             return order.param ? "MusicFirst" : "ManagerFirst";
                         });
