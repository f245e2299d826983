// A paused frame leaves the world as it was (time, behaviours, routines, physics steps) but is
// still drawn; the game stays paused while any reason holds; listeners hear every change.
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Routine.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// Counts the three ways a behaviour gets to run, so that a pause which stops one but not another
// shows up.
struct Counter : Behaviour {
    int updates = 0, fixed = 0, waits = 0;
    void Start() override { StartRoutine(ICount()); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    Routine ICount() {
        for (;;) {
            // The wait comes before the count, so starting the routine adds nothing and each later
            // resumption adds one.
            co_await NextFrame();
            ++waits;
        }
    }
};
}  // namespace

TEST(Pause, APausedFrameMovesNothingButIsDrawnAndTheWorldGoesOnWhereItWas) {
    TestWorld w;
    auto* counter = w.Create("Counter").AddComponent<Counter>();
    int drawn = 0;
    w.loop.render.push_back([&] { ++drawn; });
    w.Step(10, 0.02f);
    // Time and the counters are copied, since the originals go on changing with the world.
    const Time before = w.world.GetTime();
    const int updates = counter->updates, fixed = counter->fixed, waits = counter->waits;

    Pause::Set(PauseReason::Hidden, true);
    // RunFrame returns false when the frame was paused, and true again once the reason is taken
    // away.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(w.loop.RunFrame(0.02f));
    EXPECT_EQ(w.world.GetTime().time, before.time);
    EXPECT_EQ(w.world.GetTime().frameCount, before.frameCount);
    EXPECT_EQ(w.world.GetTime().realtimeSinceStartup, before.realtimeSinceStartup);
    EXPECT_EQ(counter->updates, updates);
    EXPECT_EQ(counter->fixed, fixed);
    EXPECT_EQ(counter->waits, waits);
    // Ten played frames and thirty paused ones were all drawn.
    EXPECT_EQ(drawn, 40);

    Pause::Set(PauseReason::Hidden, false);
    EXPECT_TRUE(w.loop.RunFrame(0.02f));
    // Only one frame's time is added: the thirty paused frames, 0.6 s in all, are not made up for.
    // The expected value uses the float 0.02f because that is what RunFrame was given, and it
    // differs from the double 0.02.
    EXPECT_DOUBLE_EQ(w.world.GetTime().time, before.time + 0.02f);
    EXPECT_EQ(counter->updates, updates + 1);
    EXPECT_EQ(counter->fixed, fixed + 1);
}

TEST(Pause, AnInputThatPausesTheGameStopsItsOwnFrame) {
    TestWorld w;
    auto* counter = w.Create("Counter").AddComponent<Counter>();
    // The hook runs before the loop decides whether to play the frame, so a pause set here already
    // holds for the same RunFrame call.
    w.loop.beforeFrame.push_back([] { Pause::Set(PauseReason::Panel, true); });
    EXPECT_FALSE(w.loop.RunFrame(0.02f));
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(w.world.GetTime().time, 0);
}

TEST(Pause, TheGameIsPausedWhileAnyReasonHoldsAndListenersHearEachChange) {
    TestWorld w;
    std::vector<std::string> heard;
    Pause::Listen([&](PauseReason reason, bool on, bool paused) {
        heard.push_back(std::string(Pause::Name(reason)) + (on ? " on" : " off") +
                        (paused ? ", paused" : ", playing"));
    });
    struct Step {
        PauseReason reason;
        bool on;
        bool paused;
        // True only while Panel is the sole reason: it turns false as soon as ContextLost joins,
        // and stays so after Panel itself is gone.
        bool onlyPanel;
    } steps[] = {
        {PauseReason::Panel, true, true, true},
        {PauseReason::ContextLost, true, true, false},
        {PauseReason::ContextLost, true, true, false},  // again: no change, nothing heard
        {PauseReason::Panel, false, true, false},
        {PauseReason::Unfocused, true, true, false},
        {PauseReason::ContextLost, false, true, false},
        {PauseReason::Unfocused, false, false, false},
        {PauseReason::Hidden, false, false, false},  // never set: nothing heard
    };
    // The rows build on each other, since reasons set in one still hold in the next; their order
    // cannot be changed freely.
    for (const Step& s : steps) {
        Pause::Set(s.reason, s.on);
        EXPECT_EQ(Pause::Active(), s.paused) << Pause::Name(s.reason);
        EXPECT_EQ(Pause::Has(s.reason), s.on);
        EXPECT_EQ(Pause::OnlyFor(PauseReason::Panel), s.onlyPanel);
    }
    // Eight calls give six entries, because the repeated ContextLost and the clearing of Hidden
    // change nothing. The second half of each entry is the state after the change, so only the
    // last reason to go says playing.
    EXPECT_EQ(heard, (std::vector<std::string>{"panel on, paused", "context on, paused",
                                               "panel off, paused", "unfocused on, paused",
                                               "context off, paused", "unfocused off, playing"}));
}
