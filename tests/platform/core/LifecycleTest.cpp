/*
 * Pins down which hooks a component receives, and in what order, while its object is created,
 * stepped, switched on and off, and destroyed; handles, unloading and reparenting are covered too.
 * Many tests attach Recorder components, which append to one static journal, then run frames with
 * w.Step and compare the journal with the expected entries. Functions stored in a Recorder let a
 * test act from inside a hook, where the order of destruction and creation matters. The journal
 * outlives each test's world, so the Lifecycle fixture clears it first. The last test counts calls
 * in small Behaviour classes instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "support/TestWorld.h"

using namespace platform;

namespace {
// Writes each hook it receives as "name:Hook" into a shared journal.
class Recorder : public Behaviour {
public:
    // Being static, it keeps one order across all recorders and can still be read after the
    // component that wrote to it is gone.
    static inline std::vector<std::string> journal;
    // Each is optional, and calling an empty std::function would throw, hence the checks in the
    // hooks. The hook is noted before its function runs, so anything the function causes appears
    // after it in the journal.
    std::function<void(Recorder&)> onAwake, onUpdate, onStart, onDestroy;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

protected:
    void Note(const char* hook) { journal.push_back(Name() + ":" + hook); }
};

// Hears the fixed steps too.
class FixedRecorder : public Recorder {
public:
    // Kept out of Recorder because the tests that compare whole journals would otherwise also see
    // an entry for every fixed step.
    void FixedUpdate() override { Note("FixedUpdate"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Recorder::journal.clear(); }
    std::vector<std::string>& J() { return Recorder::journal; }
    TestWorld w;
};
}  // namespace

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdateThenLateUpdate) {
    // On an active object, AddComponent runs Awake and OnEnable before it returns. Start waits for
    // the first Step and is not repeated in the second frame.
    w.Create("a").AddComponent<Recorder>();
    EXPECT_EQ(J(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    w.Step(2);
    EXPECT_EQ(J(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                             "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

// A frame, as the loop orders it: fixed steps (then physics), Update, routines, LateUpdate,
// drawing, and destruction at the end.
TEST_F(Lifecycle, AFrameRunsFixedStepsUpdateRoutinesLateUpdateThenDestruction) {
    // With frames of 0.02 s as well, exactly one fixed step falls in the examined frame.
    w.world.GetTime().fixedDeltaTime = 0.02f;
    w.loop.fixedStep.push_back([this](float) { J().push_back("physics"); });
    w.loop.render.push_back([this] { J().push_back("render"); });
    auto* r = w.Create("a").AddComponent<FixedRecorder>();
    // The first frame starts the routine and the second destroys the object, so the second frame
    // shows both the resumed routine and the destruction.
    r->onUpdate = [this](Recorder& self) {
        if (self.GetWorld().GetTime().frameCount == 1) {
            // The journal is passed as a parameter, not captured. The coroutine frame keeps its
            // parameters, whereas captures live in the lambda object, a temporary that is gone by
            // the time the routine resumes.
            self.StartRoutine([](std::vector<std::string>& journal) -> Routine {
                co_await NextFrame();
                journal.push_back("routine");
            }(J()));
        } else {
            // Destroy only marks the object here: its LateUpdate and the render callback still run
            // before OnDisable and OnDestroy.
            self.GetWorld().Destroy(self.Owner());
        }
    };
    w.Step(1, 0.02f);
    // Drops the first frame's entries, so that the comparison covers one ordinary frame.
    J().clear();
    w.Step(1, 0.02f);
    EXPECT_EQ(J(),
              (std::vector<std::string>{"a:FixedUpdate", "physics", "a:Update", "routine",
                                        "a:LateUpdate", "render", "a:OnDisable", "a:OnDestroy"}));
}

// A frame far longer than a step catches up a bounded number of steps and drops the rest of
// its debt, so that the next normal frame steps normally again; even an endless one returns.
TEST_F(Lifecycle, ALongFrameCatchesUpBoundedFixedStepsAndDropsTheRest) {
    w.world.GetTime().fixedDeltaTime = 0.02f;
    int steps = 0;
    w.loop.fixedStep.push_back([&](float) { ++steps; });
    // 1000 s at 0.02 s a step would owe 50000 steps. Infinity is the harder case, since
    // subtracting steps from an infinite debt never reduces it.
    for (float longFrame : {1000.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(longFrame);
        steps = 0;
        w.Step(1, longFrame);
        EXPECT_EQ(steps, 10);
        steps = 0;
        // 0.05 / 0.02 is 2.5, so two steps run and half a step is carried over. If any large debt
        // had survived the long frame, this would hit the limit of 10 again.
        w.Step(1, 0.05f);
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
    auto& parent = w.Create("p");
    parent.SetActive(false);
    auto& child = w.Create("c", &parent);
    // The child's own flag is still on, but its parent is inactive, so neither Awake nor OnEnable
    // may run yet.
    child.AddComponent<Recorder>();
    w.Step();
    EXPECT_TRUE(J().empty());
    parent.SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent.SetActive(false);
    // Awake belongs to the first activation only; a later one brings just OnEnable. No Start
    // appears because no frame has run since the object woke.
    parent.SetActive(true);
    EXPECT_EQ(J(),
              (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsOnTheNextFrame) {
    auto* spawner = w.Create("spawner").AddComponent<Recorder>();
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // Limits the spawner to one "late" object, as its Update runs again in the second frame.
        if (spawned) return;
        spawned = true;
        // Awake and OnEnable still come at once here. Only Start and the updates wait for the next
        // frame.
        w.Create("late").AddComponent<Recorder>();
    };
    w.Step();  // spawner: Start, Update (spawns), LateUpdate
    auto it = std::find(J().begin(), J().end(), "late:Start");
    EXPECT_EQ(it, J().end()) << "must not start in the frame it was created";
    EXPECT_EQ(std::count(J().begin(), J().end(), "late:Update"), 0);
    w.Step();
    EXPECT_NE(std::find(J().begin(), J().end(), "late:Start"), J().end());
    EXPECT_NE(std::find(J().begin(), J().end(), "late:Update"), J().end());
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndHandlesThenReadNone) {
    auto& victim = w.Create("v");
    auto* rec = victim.AddComponent<Recorder>();
    Ref<SceneObject> objectRef(&victim);
    Ref<Recorder> componentRef(rec);
    auto* killer = w.Create("k").AddComponent<Recorder>();
    killer->onUpdate = [&](Recorder&) {
        if (SceneObject* v = objectRef.Get()) {
            w.world.Destroy(*v);
            // The handle must still read as set after Destroy, because the object lives on until
            // the frame ends.
            EXPECT_TRUE(objectRef) << "still there until the end of the frame";
        }
    };
    w.Step();
    EXPECT_FALSE(objectRef);
    // Only the object was destroyed, yet the handle to its component must read none as well.
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(w.world.FindObjectOfType<Recorder>(), killer);
    EXPECT_NE(std::find(J().begin(), J().end(), "v:OnDestroy"), J().end());
}

TEST_F(Lifecycle, DestroyImmediateDetachesAtOnceAndIsSafeFromInsideAHook) {
    auto& parent = w.Create("p");
    auto& self = w.Create("self", &parent);
    auto* rec = self.AddComponent<Recorder>();
    Ref<Recorder> ref(rec);
    // The object destroyed is the one whose Update is still running, so its memory must stay valid
    // until the hook has returned.
    rec->onUpdate = [&](Recorder& r) { w.world.DestroyImmediate(r.Owner()); };
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    w.Step();  // memory released at the end of the frame; nothing touches it afterwards
}

TEST_F(Lifecycle, OnDestroyRunsOnceWhenItsHookDestroysTheObjectAtOnce) {
    auto* r = w.Create("c").AddComponent<Recorder>();
    // The outer call destroys just the component, and its OnDestroy then destroys the whole owner,
    // which still involves that same component. It must be known as already being destroyed, or
    // the hook would run a second time and call itself again.
    r->onDestroy = [this](Recorder& self) { w.world.DestroyImmediate(self.Owner()); };
    w.Step();
    J().clear();
    w.world.DestroyImmediate(*r);
    EXPECT_EQ(std::count(J().begin(), J().end(), "c:OnDestroy"), 1)
        << ::testing::PrintToString(J());
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledSeconds) {
    auto& o = w.Create("o");
    Ref<SceneObject> ref(&o);
    w.world.Destroy(o, 0.5f);
    // The object outlives 29 default steps and goes on the 30th, which fits steps of about 1/60 s:
    // 29/60 is 0.483 and 30/60 is 0.5.
    w.Step(29);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenButNotItsOwnInactiveChildrenTwice) {
    auto& root = w.Create("root");
    auto& a = w.Create("a", &root);
    auto& b = w.Create("b", &root);
    a.AddComponent<Recorder>();
    b.AddComponent<Recorder>();
    // b gets its OnDisable here, and the journal is cleared afterwards. When root goes inactive
    // nothing changes for b, so only a may be told.
    b.SetActive(false);
    J().clear();
    root.SetActive(false);
    EXPECT_EQ(J(), (std::vector<std::string>{"a:OnDisable"}));
    EXPECT_FALSE(a.ActiveInHierarchy());
    // A parent's state never overwrites the child's own flag, which is what lets the child come
    // back when the parent does.
    EXPECT_TRUE(a.ActiveSelf());
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
    auto& hidden = w.Create("hidden");
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    EXPECT_EQ(w.world.FindObjectOfType<Recorder>(), nullptr);
    auto* shown = w.Create("shown").AddComponent<Recorder>();
    EXPECT_EQ(w.world.FindObjectOfType<Recorder>(), shown);
}

TEST_F(Lifecycle, UnloadSceneKeepsOnlyRootsMarkedToSurvive) {
    auto& kept = w.Create("kept");
    // Not marked itself: it survives as part of the tree below kept.
    w.Create("child", &kept);
    auto& gone = w.Create("gone");
    Ref<SceneObject> keptRef(&kept), goneRef(&gone);
    w.world.DontDestroyOnLoad(kept);
    w.world.UnloadScene();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(kept.GetTransform().ChildCount(), 1);
}

TEST_F(Lifecycle, InstanceIdsAreUniqueAndHandlesDoNotSeeTheNextOccupant) {
    auto& first = w.Create("first");
    // Saved now, since first is a dangling reference by the time the ids are compared.
    int firstId = first.GetInstanceID();
    Ref<SceneObject> stale(&first);
    w.world.DestroyImmediate(first);
    // Finishes the removal, so that the handle slot is free before the next object is created.
    w.Step();
    auto& second = w.Create("second");  // may reuse the handle slot
    EXPECT_NE(second.GetInstanceID(), firstId);
    EXPECT_FALSE(stale);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    auto& parent = w.Create("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& child = w.Create("child");
    child.GetTransform().SetLocalPosition({1, 2, 3});
    // Passing true keeps the world pose, so the local one has to be recomputed against a parent
    // that is both moved and turned. Keeping local (1, 2, 3) instead would put the child somewhere
    // else in the world.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    Vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // A null parent makes the child a root again, next to its former parent, hence two roots.
    child.GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(w.world.Roots().size(), 2u);
}

namespace {
class CountsFrames : public Behaviour {
public:
    int updates = 0, lates = 0, fixeds = 0;
    void Update() override { ++updates; }

private:
    void LateUpdate() override { ++lates; }  // out of reach from outside: still called
};
// Declares no hooks of its own, so looking only at what the final type itself declares would miss
// the inherited ones.
class InheritsTheCount : public CountsFrames {};
class CountsFixedOnly : public Behaviour {
public:
    int fixeds = 0;
    void FixedUpdate() override { ++fixeds; }
};
}  // namespace

TEST(FrameHooks, EveryOverriddenHookIsCalledWhereverTheTypeDeclaresIt) {
    TestWorld w;
    auto* direct = w.Create("a").AddComponent<CountsFrames>();
    auto* inherited = w.Create("b").AddComponent<InheritsTheCount>();
    auto* fixed = w.Create("c").AddComponent<CountsFixedOnly>();
    w.Step(3, 0.02f);
    EXPECT_EQ(direct->updates, 3);
    EXPECT_EQ(direct->lates, 3);
    EXPECT_EQ(inherited->updates, 3);
    EXPECT_EQ(inherited->lates, 3);
    EXPECT_EQ(fixed->fixeds, 2);  // the first frame's fixed step comes before Start
}
