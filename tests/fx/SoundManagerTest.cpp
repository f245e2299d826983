// The sound manager through the silent backend: which source each event plays, the car-sound
// loop's switching, timing and choice, the looping laser at its two pitches, the bullet's flight
// and the music in recording mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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
// Calls the sound manager's static functions on a scene of bare audio sources and judges them by
// what the sources are doing and by the play entries in a text trace. SetUp builds this scene and
// gives the sources silent one-second clips; the helpers look sources up by name, advance
// simulated time and count plays. The trace grows through a test, so a count is a total since the
// test began, while IsPlaying tells only about the present moment. The recording tests at the end
// build their own two-object scene instead, since there the order of the objects is what matters.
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
    {"name": "Car2", "components": [{"type": "AudioSource"}]},
    {"name": "Hit0", "components": [{"type": "AudioSource"}]},
    {"name": "Hit1", "components": [{"type": "AudioSource"}]},
    {"name": "Man0", "components": [{"type": "AudioSource"}]},
    {"name": "Man1", "components": [{"type": "AudioSource"}]},
    {"name": "Lose", "components": [{"type": "AudioSource"}]},
    {"name": "Start", "components": [{"type": "AudioSource"}]},
    {"name": "Panel", "components": [{"type": "AudioSource"}]},
    {"name": "Coin", "components": [{"type": "AudioSource"}]},
    {"name": "Catch", "components": [{"type": "AudioSource"}]},
    {"name": "Land", "components": [{"type": "AudioSource"}]},
    {"name": "Whistle", "components": [{"type": "AudioSource"}]},
    {"name": "Bell", "components": [{"type": "AudioSource"}]},
    {"name": "Turn", "components": [{"type": "AudioSource"}]},
    {"name": "Look", "components": [{"type": "AudioSource"}]},
    {"name": "Dodge", "components": [{"type": "AudioSource"}]},
    {"name": "Grab", "components": [{"type": "AudioSource"}]},
    {"name": "Bullet", "components": [{"type": "AudioSource"}]}]},
  {"name": "Manager", "components": [{"type": "SoundManager",
    "bgMusic": {"ref": "../Sounds/Music", "component": "AudioSource"},
    "buttonTapSound": {"ref": "../Sounds/Tap", "component": "AudioSource"},
    "victorySound": {"ref": "../Sounds/Win", "component": "AudioSource"},
    "laserSound": {"ref": "../Sounds/Laser", "component": "AudioSource"},
    "gunshotSound": {"ref": "../Sounds/Shot", "component": "AudioSource"},
    "femaleDeadSound": {"ref": "../Sounds/Girl", "component": "AudioSource"},
    "carSounds": [{"ref": "../Sounds/Car0", "component": "AudioSource"},
                  {"ref": "../Sounds/Car1", "component": "AudioSource"},
                  {"ref": "../Sounds/Car2", "component": "AudioSource"}],
    "hitSounds": [{"ref": "../Sounds/Hit0", "component": "AudioSource"},
                  {"ref": "../Sounds/Hit1", "component": "AudioSource"}],
    "maleDeadSounds": [{"ref": "../Sounds/Man0", "component": "AudioSource"},
                       {"ref": "../Sounds/Man1", "component": "AudioSource"}],
    "lossSound": {"ref": "../Sounds/Lose", "component": "AudioSource"},
    "startSound": {"ref": "../Sounds/Start", "component": "AudioSource"},
    "panelSound": {"ref": "../Sounds/Panel", "component": "AudioSource"},
    "coinSound": {"ref": "../Sounds/Coin", "component": "AudioSource"},
    "catchSound": {"ref": "../Sounds/Catch", "component": "AudioSource"},
    "landingSound": {"ref": "../Sounds/Land", "component": "AudioSource"},
    "raceStartSound": {"ref": "../Sounds/Whistle", "component": "AudioSource"},
    "raceFinishSound": {"ref": "../Sounds/Bell", "component": "AudioSource"},
    "robotTurnSound": {"ref": "../Sounds/Turn", "component": "AudioSource"},
    "robotLookSound": {"ref": "../Sounds/Look", "component": "AudioSource"},
    "dodgeSound": {"ref": "../Sounds/Dodge", "component": "AudioSource"},
    "grabSound": {"ref": "../Sounds/Grab", "component": "AudioSource"},
    "bulletFlightSound": {"ref": "../Sounds/Bullet", "component": "AudioSource"},
    "laserSlowPitch": 0.5, "laserFastPitch": 2}]}]})";

class SoundManagerTest : public ::testing::Test {
protected:
    ContentFixture content;
    std::ostringstream trace;
    // Refers to the object that content.Build returned, so it can be used only after SetUp and
    // while content lives.
    platform::SceneObject* root = nullptr;

    // The trace is attached before the scene is built, so what the sources do while loading is
    // recorded too.
    void SetUp() override {
        // A fixed seed makes the random picks and pauses the same on each run, so a failure can be
        // repeated.
        platform::Random::Seed(3);
        platform::Trace::Attach(&trace);
        root = &content.Build(kScene);
        // Every clip lasts 1 s; the music was playing from the scene's load.
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>()) {
            bool music = s->Name() == "Music";
            // The length matters to the tests: they wait 1.1 s to have a clip over, or 2.5 s and 3
            // s to show that a sound outlasts its clip by looping.
            s->SetClip(AudioClip::Silence(s->Name(), 1.0f));
            // The music's playOnAwake came while the scene was being built, before it had this
            // clip, so it is started again here.
            if (music) s->Play();
        }
    }
    // The trace stream is destroyed before content, as members go in reverse order. Detaching it
    // first keeps the scene's teardown from writing to a stream that is gone.
    void TearDown() override { platform::Trace::Attach(nullptr); }

    // Find's result is used unchecked, so the name has to be one of the children of Sounds in
    // kScene.
    AudioSource& Source(const std::string& name) {
        return *root->GetTransform().Find("Sounds/" + name)->Owner().GetComponent<AudioSource>();
    }
    // This stops the music as well, which SetUp left playing.
    void StopAll() {
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>()) s->Stop();
    }
    // How many times the named sources were started, from the trace.
    int Plays(const std::string& name) const {
        // The match relies on the trace writing the name directly before the operation. The quotes
        // around the name make it match whole, so "Man" would not count the plays of "Man0". Stops
        // and other operations are passed over.
        int n = 0;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"name\":\"" + name + "\",\"op\":\"play\"") != std::string::npos) ++n;
        return n;
    }
    // Which car plays is drawn at random, so the tests of the loop's timing look at the sum.
    int CarPlays() const { return Plays("Car0") + Plays("Car1") + Plays("Car2"); }
    // Half a step is added before the cast so that a product slightly under a whole number doesn't
    // lose a step: 1.9 s gives 95 steps of 0.02 s.
    void Seconds(float s) { content.w.Step(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};
}  // namespace

// After each event every source in the scene is checked, so the test fails both when the right
// source is silent and when another one sounds along with it. The old man's death and the bullet's
// hit are in the table because they use a fixed entry of their list; the random picks have their
// own test.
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
          Case{SoundManager::PlayBulletHitSound, "Hit0"}, Case{SoundManager::PlayLossSound, "Lose"},
          Case{SoundManager::PlayStartSound, "Start"}, Case{SoundManager::PlayPanelSound, "Panel"},
          Case{SoundManager::PlayCoinSound, "Coin"}, Case{SoundManager::PlayCatchSound, "Catch"},
          Case{SoundManager::PlayLandingSound, "Land"},
          Case{SoundManager::PlayRaceStartSound, "Whistle"},
          Case{SoundManager::PlayRaceFinishSound, "Bell"},
          Case{SoundManager::PlayRobotTurnSound, "Turn"},
          Case{SoundManager::PlayRobotLookSound, "Look"},
          Case{SoundManager::PlayDodgeSound, "Dodge"}, Case{SoundManager::PlayGrabSound, "Grab"}}) {
        // No time passes between cases, so without this the previous case's source would still be
        // playing, and so would the music.
        StopAll();
        c.play();
        for (AudioSource* s : root->GetComponentsInChildren<AudioSource>())
            EXPECT_EQ(s->IsPlaying(), s->Name() == c.source) << c.source << ": " << s->Name();
    }
}

// The fixed and the random events share the same sources, so the trace's totals have to be split
// by arithmetic. No time passes here and the sources are started again while still playing, so
// IsPlaying could not tell the picks apart.
TEST_F(SoundManagerTest, RandomPicksReachEveryEntryWhileFixedOnesNeverVary) {
    for (int i = 0; i < 60; ++i) {
        SoundManager::PlayManDeadSound();
        SoundManager::PlayHitSound();
        SoundManager::PlayOldManDeadSound();
        SoundManager::PlayBulletHitSound();
    }
    // 60 random picks of two: each side at least once by a wide margin.
    EXPECT_GT(Plays("Man0"), 0);
    // Man0 is reached only by random picks, while Man1 also gets the old man's 60. If Man0 was
    // played 28 times, Man1 must have 92: 92 - 60 = 32 = 60 - 28.
    EXPECT_EQ(Plays("Man1") - 60, 60 - Plays("Man0")) << "each random pick plays exactly one";
    EXPECT_GT(Plays("Man1"), 60);
    EXPECT_GT(Plays("Hit1"), 0);
    // The 60 bullet hits alone bring Hit0 to 60, so one more play shows that the random pick
    // reaches it too.
    EXPECT_GT(Plays("Hit0"), 60) << "the bullet hit is always the first hit sound";
}

TEST_F(SoundManagerTest, TheCarLoopPlaysOnePauseAfterSwitchingOnAndSwitchingOnTwiceStartsOneLoop) {
    SoundManager::Timing().carSoundIntervalRandomness = 0;  // pauses of exactly 2 s
    SoundManager::ToggleCarSounds(true);
    // A second loop running beside the first would double the plays, giving 8 instead of 4 at the
    // end.
    SoundManager::ToggleCarSounds(true);
    EXPECT_TRUE(SoundManager::Instance()->CarSoundsOn());
    Seconds(1.9f);
    EXPECT_EQ(CarPlays(), 0) << "not at once";
    // The pause runs from start to start. Counted from the end of the 1 s clip, the plays would
    // fall at 2, 5 and 8 and make only three. Stopping at 8.9 s keeps well clear of the next play
    // at 10 s.
    Seconds(7.0f);  // t = 8.9: plays at 2, 4, 6 and 8
    EXPECT_EQ(CarPlays(), 4);
}

TEST_F(SoundManagerTest, ACarSoundIsNeverThePassJustHeardAndIsOneThatHasEndedWhileThereIsOne) {
    // The clips last 1 s: three passes in a row are the three cars, whatever the draws (a car
    // drawn twice would leave one of them silent).
    for (int round = 0; round < 10; ++round) {
        for (int pass = 0; pass < 3; ++pass) SoundManager::PlayCarSoundOnce();
        int playing = 0;
        // IsPlaying counts as 0 or 1, so a sum of 3 means three different cars were chosen.
        for (const char* car : {"Car0", "Car1", "Car2"}) playing += Source(car).IsPlaying();
        EXPECT_EQ(playing, 3) << "round " << round;
        // Longer than a clip, so all three cars have ended and the next round starts from silence.
        Seconds(1.1f);
    }
    // All three playing: the next is any but the last.
    std::string last;
    // No time passes in this loop, so from the fourth pass on all three cars are playing. The
    // empty name in last lets the first pass be any car.
    for (int pass = 0; pass < 30; ++pass) {
        std::string now;
        const int before0 = Plays("Car0"), before1 = Plays("Car1");
        SoundManager::PlayCarSoundOnce();
        // With all three playing, only a grown count shows which car was started. If neither Car0
        // nor Car1 grew, it was Car2.
        now = Plays("Car0") > before0 ? "Car0" : Plays("Car1") > before1 ? "Car1" : "Car2";
        ASSERT_NE(now, last) << "pass " << pass;
        last = now;
    }
}

TEST_F(SoundManagerTest, EveryCarSoundPauseIsDrawnAnewWithinTheSpread) {
    constexpr float kFrame = 0.02f;
    // The bounds come from the manager's own timing, left here at its defaults, so they follow a
    // change of those values.
    const float shortest =
        SoundManager::Timing().carSoundInterval - SoundManager::Timing().carSoundIntervalRandomness;
    const float longest =
        SoundManager::Timing().carSoundInterval + SoundManager::Timing().carSoundIntervalRandomness;
    // The first pause runs from switching on.
    std::vector<double> playedAt{content.w.world.GetTime().time};
    SoundManager::ToggleCarSounds(true);
    for (int frame = 0, plays = 0; frame < 3000; ++frame) {  // 60 s
        content.w.Step(1, kFrame);
        const int now = CarPlays();
        // A play is noticed only after the step in which it happened, so its time is known to
        // within one frame.
        if (now > plays) playedAt.push_back(content.w.world.GetTime().time);
        plays = now;
    }
    // 60 s hold at least 17 pauses of 3.5 s, and the time of switching on makes 18 entries.
    ASSERT_GE(playedAt.size(), 18u);  // at most 3.5 s apart
    std::vector<double> gaps;
    for (std::size_t i = 1; i < playedAt.size(); ++i) gaps.push_back(playedAt[i] - playedAt[i - 1]);
    for (double gap : gaps) {
        // One frame of slack on either side covers the rounding of the play times to whole steps.
        EXPECT_GE(gap, shortest - kFrame);
        EXPECT_LE(gap, longest + kFrame);
    }
    // Drawn for every pause, on both sides of the mean.
    const auto [fewest, most] = std::minmax_element(gaps.begin(), gaps.end());
    // A single pause drawn once and then reused would give equal gaps, which cannot lie on both
    // sides of the mean.
    EXPECT_LT(*fewest, SoundManager::Timing().carSoundInterval - 0.5f);
    EXPECT_GT(*most, SoundManager::Timing().carSoundInterval + 0.5f);
}

TEST_F(SoundManagerTest, SwitchingTheLoopOffCutsOffTheCarSoundAndEndsTheLoop) {
    SoundManager::Timing().carSoundIntervalRandomness = 0;
    SoundManager::ToggleCarSounds(true);
    // The first pass starts at 2 s, so its 1 s clip is still running at 2.3 s and switching off
    // has something to cut.
    Seconds(2.3f);
    ASSERT_TRUE(Source("Car0").IsPlaying() || Source("Car1").IsPlaying() ||
                Source("Car2").IsPlaying());
    SoundManager::ToggleCarSounds(false);
    for (const char* car : {"Car0", "Car1", "Car2"}) EXPECT_FALSE(Source(car).IsPlaying()) << car;
    // A loop still running would have played again at 4 s and 6 s, so the count of 1 below shows
    // that it ended.
    Seconds(5);
    EXPECT_EQ(CarPlays(), 1);
    EXPECT_NE(trace.str().find("\"op\":\"stop\""), std::string::npos);
}

// Switching off cuts the cars only when it ends a loop. A pass played on its own, with no loop on,
// is left to finish.
TEST_F(SoundManagerTest, SwitchingOffBeforeAnyOnLeavesACarSoundPlaying) {
    SoundManager::PlayCarSoundOnce();
    SoundManager::ToggleCarSounds(false);
    EXPECT_EQ(CarPlays(), 1);
    EXPECT_TRUE(Source("Car0").IsPlaying() || Source("Car1").IsPlaying() ||
                Source("Car2").IsPlaying());
    EXPECT_FALSE(SoundManager::Instance()->CarSoundsOn());
}

TEST_F(SoundManagerTest, SlowingDownAndSpeedingUpPlayTheLaserAtTheirOwnPitch) {
    SoundManager::ToggleLaserSound(true, false);
    // The two pitches are the scene's laserSlowPitch and laserFastPitch; the call's second
    // argument chooses the fast one.
    EXPECT_FLOAT_EQ(Source("Laser").pitch, 0.5f);
    Seconds(0.5f);
    SoundManager::ToggleLaserSound(true, true);  // FAST pressed over SLOW: heard anew, higher
    EXPECT_FLOAT_EQ(Source("Laser").pitch, 2.0f);
    EXPECT_TRUE(Source("Laser").IsPlaying());
    // The change of pitch has to start the source again, not just alter it while it plays.
    EXPECT_EQ(Plays("Laser"), 2);
}

TEST_F(SoundManagerTest, TheBulletIsHeardForAsLongAsItFlies) {
    SoundManager::ToggleBulletSound(true);
    Seconds(3);  // longer than its 1 s clip
    EXPECT_TRUE(Source("Bullet").IsPlaying());
    SoundManager::ToggleBulletSound(false);
    EXPECT_FALSE(Source("Bullet").IsPlaying());
    // The loop flag must go too, or a later plain play of this source would not end.
    EXPECT_FALSE(Source("Bullet").Loop());
}

TEST_F(SoundManagerTest, TheLaserLoopsUntilSwitchedOffAndStartsAgainWhenSwitchedOn) {
    SoundManager::ToggleLaserSound(false);  // not playing yet: still clears the loop, no harm
    EXPECT_FALSE(Source("Laser").IsPlaying());
    SoundManager::ToggleLaserSound(true);
    Seconds(2.5f);  // longer than its 1 s clip
    EXPECT_TRUE(Source("Laser").IsPlaying());
    EXPECT_TRUE(Source("Laser").Loop());
    SoundManager::ToggleLaserSound(false);
    EXPECT_FALSE(Source("Laser").IsPlaying());
    EXPECT_FALSE(Source("Laser").Loop());
    // Switching off cleared the loop flag, so switching on must set it again and not only start
    // the source.
    SoundManager::ToggleLaserSound(true);
    EXPECT_TRUE(Source("Laser").IsPlaying());
    EXPECT_TRUE(Source("Laser").Loop());
}

// The music wakes before or after the manager, as the scene orders them.
class SoundManagerRecording : public ::testing::TestWithParam<bool> {};

// No frame is run after waking, so the silence has to come from the waking itself. With the music
// first, the manager must undo a start that has already been asked for; with the manager first, it
// must keep the music from starting after it.
TEST_P(SoundManagerRecording, InRecordingModeTheMusicIsSilentFromTheFirstFrame) {
    const bool musicFirst = GetParam();
    ContentFixture content;
    // Set before anything wakes, because the mode must be known when the music and the manager
    // first act.
    platform::RunSettings::Current().recording = true;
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
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->Loop());
}

INSTANTIATE_TEST_SUITE_P(BothOrders, SoundManagerRecording, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             // Test names may hold only letters, digits and underscores, so the
                             // two orders get names without spaces.
                             return order.param ? "MusicFirst" : "ManagerFirst";
                         });
