/*
 * Runs coroutines on behaviours in a small test world and checks when each one resumes, in what
 * order, and when it is gone. The behaviours append a word to a list at the points they reach; the
 * tests advance the world frame by frame and compare the whole list. Starting a routine runs it up
 * to its first wait at once, and later frames resume those whose wait is over. The count of
 * routines shows that ended and stopped ones are not kept.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace platform;

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::string> log;

    // Waits n times, and "end" follows the last wait without another one, so the routine is over
    // in frame n and not in n + 1.
    Routine Frames(int n) {
        log.push_back("begin");
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame" + std::to_string(i + 1));
        }
        log.push_back("end");
    }
    Routine Seconds(double s) {
        co_await WaitSeconds(s);
        log.push_back("seconds");
    }
    Routine Realtime(double s) {
        co_await WaitRealtime(s);
        log.push_back("realtime");
    }
    Routine Parent() {
        log.push_back("parent-start");
        // The child takes its first step inside StartRoutine, before the parent suspends, so
        // "begin" is logged between the parent's two lines.
        co_await StartRoutine(Frames(2));
        log.push_back("parent-after-child");
    }
    Routine StopsItself() {
        log.push_back("before");
        co_await NextFrame();
        // A coroutine cannot be destroyed while its own body is running, so the stop takes effect
        // at the next co_await.
        StopAllRoutines();
        log.push_back("still-runs-to-its-next-wait");
        co_await NextFrame();
        log.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    TestWorld w;
    // Must stay below w: members are initialised in the order of declaration, and this one needs
    // the world.
    Runner* r = w.Create("runner").AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, FirstStepRunsBeforeStartReturnsAndEachWaitIsOneFrame) {
    RoutineHandle h = r->StartRoutine(r->Frames(2));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    w.Step();
    EXPECT_EQ(r->log.back(), "frame1");
    // This frame logs both "frame2" and "end".
    w.Step();
    EXPECT_EQ(r->log.back(), "end");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, ScaledWaitFollowsTheTimeScaleAndRealtimeDoesNot) {
    w.world.GetTime().timeScale = 0.5f;
    r->StartRoutine(r->Seconds(1.0));
    r->StartRoutine(r->Realtime(1.0));
    // After 60 frames the scaled clock stands at 60 * (1/60) * 0.5 = 0.5 s; the wait for 1 s needs
    // 120.
    w.Step(60);  // one real second, half a scaled one
    EXPECT_EQ(r->log, (std::vector<std::string>{"realtime"}));
    w.Step(60);
    EXPECT_EQ(r->log, (std::vector<std::string>{"realtime", "seconds"}));
}

TEST_F(RoutineTest, RealtimeWaitFollowsTheWallClockWhenAStalledFrameIsClamped) {
    // A window stalled for 2 s plays a clamped game step of 0.1 s: the game's waits see 0.1 s,
    // real-time waits the 2 s.
    r->StartRoutine(r->Seconds(1.0));
    r->StartRoutine(r->Realtime(1.5));
    // The first argument is the game's step, the second the time that really passed. With the Step
    // below, game time comes to about 0.117 s, short of 1, and real time to about 2.017 s, beyond
    // 1.5.
    w.loop.RunFrame(0.1f, 2.0);
    w.Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"realtime"}));
    EXPECT_NEAR(w.world.GetTime().realtimeSinceStartup, 2.0 + 1.0 / 60, 1e-6);
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFrameItIsDueNotOneLate) {
    r->StartRoutine(r->Seconds(0.5));
    // 29 frames are 0.483 s, still short of 0.5.
    w.Step(29);
    EXPECT_TRUE(r->log.empty());
    w.Step(1);  // 30 frames of 1/60 s: due now, despite float rounding of the sum
    EXPECT_EQ(r->log, (std::vector<std::string>{"seconds"}));
}

TEST_F(RoutineTest, AwaitingAStartedRoutineResumesWhenItEnds) {
    r->StartRoutine(r->Parent());
    // The child ends in the second frame, and the parent goes on in that same frame.
    w.Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-start", "begin", "frame1", "frame2", "end",
                                                "parent-after-child"}));
}

TEST_F(RoutineTest, StoppingEndsAtOnceAndStoppingAnEndedRoutineDoesNothing) {
    RoutineHandle h = r->StartRoutine(r->Frames(5));
    w.Step();
    r->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    // The handle outlives its routine, so using it again must be harmless.
    r->StopRoutine(h);
    w.Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frame1"}));
    EXPECT_EQ(w.world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    r->StartRoutine(r->Frames(5));
    // Deactivating ends the routines for good; activating the object again does not bring them
    // back.
    r->Owner().SetActive(false);
    r->Owner().SetActive(true);
    w.Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));

    r->StartRoutine(r->Frames(5));
    w.world.Destroy(r->Owner());
    w.Step();
    EXPECT_EQ(w.world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextSuspension) {
    r->StartRoutine(r->StopsItself());
    w.Step(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"before", "still-runs-to-its-next-wait"}));
    EXPECT_EQ(w.world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    LogCapture log;
    r->Owner().SetActive(false);
    RoutineHandle h = r->StartRoutine(r->Frames(1));
    // A refused start still returns a handle, one that says it is not running.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains("inactive"));
}

namespace {
// Routines that write their name each time they resume, to show the order of a frame's pass.
class Voices : public Behaviour {
public:
    std::vector<std::string> heard;
    Routine EveryFrame(std::string name) {
        for (;;) {
            co_await NextFrame();
            heard.push_back(name);
        }
    }
    // Changes from a timed wait to a wait for each frame, to show that its place in the pass does
    // not depend on the kind of wait.
    Routine After(std::string name, double seconds) {
        co_await WaitSeconds(seconds);
        heard.push_back(name);
        for (;;) {
            co_await NextFrame();
            heard.push_back(name);
        }
    }
    Routine Starter() {
        co_await NextFrame();
        heard.push_back("starter");
        StartRoutine(EveryFrame("late"));  // started in the pass: from the next frame on
        for (;;) {
            co_await NextFrame();
            heard.push_back("starter");
        }
    }
};
}  // namespace

TEST(RoutineOrder, AFramesPassResumesInTheOrderTheRoutinesWereStartedWhateverTheyWaitFor) {
    TestWorld w;
    auto* v = w.Create("voices").AddComponent<Voices>();
    // 2/60 = 0.033 s is too early and 3/60 = 0.05 s is enough.
    v->StartRoutine(v->After("timed", 0.04));  // due in the third frame of 1/60 s
    v->StartRoutine(v->Starter());
    v->StartRoutine(v->EveryFrame("plain"));
    w.Step();
    EXPECT_EQ(v->heard, (std::vector<std::string>{"starter", "plain"}));
    v->heard.clear();
    w.Step();
    // "late" was started during the first pass and ran up to its own wait then; that pass did not
    // resume it, and from now on it comes last.
    EXPECT_EQ(v->heard, (std::vector<std::string>{"starter", "plain", "late"}));
    v->heard.clear();
    w.Step();
    // "timed" is heard for the first time but comes first, because it was started first.
    EXPECT_EQ(v->heard, (std::vector<std::string>{"timed", "starter", "plain", "late"}));
    v->heard.clear();
    w.Step();
    EXPECT_EQ(v->heard, (std::vector<std::string>{"timed", "starter", "plain", "late"}));
    // All four loop without end, so none may have dropped out.
    EXPECT_EQ(w.world.Routines().Count(), 4u);
}
