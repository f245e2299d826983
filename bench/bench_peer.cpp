// The five workloads that a real engine was measured on, written against our engine layer with
// the same counts, positions, masks and frames (docs/performance.md has the definitions and the
// side-by-side table), and the bare limits that W3 and W4 are held against:
//   W0 an empty frame; the game's start-up to the end of its first frame and its peak memory
//   W1 456 runners moved by behaviours through one trigger
//                                              (floor: Bullet's own step for the 456 moved boxes)
//   W2 121 closest-hit rays against 456 boxes
//   W3 10,000 routines waiting a frame          (limit: a coroutine resumed from a ready queue)
//   W4 10,000 behaviours counting in Update     (limit: a plain virtual call)
// A frame is one FrameLoop frame of 1/60 s with exactly one physics step. Each workload fails
// when its check does not hold.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchScratch.h"
#include "platform/core/World.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Routine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmup = 60;
constexpr int kColumns = 24;
constexpr int kRows = 19;
constexpr int kRunners = kColumns * kRows;  // 456
constexpr float kSpacing = 1.5f;
constexpr int kGroundLayer = 0;
constexpr int kRunnerLayer = 1;
constexpr int kTriggerLayer = 2;
constexpr float kRunSpeed = 3;
constexpr int kRays = 121;
constexpr float kFanDegrees = 60;
constexpr float kRayLength = 30;
constexpr int kHitsPerFrame = 118;
constexpr int kRoutines = 10'000;
constexpr int kCounters = 10'000;

// Time per item, shown in seconds with an SI prefix ("85n" is 85 ns).
benchmark::Counter PerItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// A world whose physics steps once in every frame of 1/60 s.
struct Stage {
    World world;
    PhysicsWorld physics{world};
    FrameLoop loop{world};
    long steps = 0;

    Stage() {
        world.MakeActive();
        world.GetTime().fixedDeltaTime = kFrame;
        loop.fixedStep.push_back([this](float dt) {
            physics.Step(dt);
            ++steps;
        });
    }
    void Frame() { loop.RunFrame(kFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
};

// Frames and physics steps of the measured window must agree.
bool OneStepPerFrame(benchmark::State& state, const Stage& stage, long stepsBefore) {
    if (stage.steps - stepsBefore == static_cast<long>(state.iterations())) return true;
    state.SkipWithError("not exactly one physics step per frame");
    return false;
}

SceneObject& AddBox(World& world, const std::string& name, int layer, const Vec3& at,
                    const Vec3& size, bool trigger = false) {
    // Inactive while the collider is set up: it joins the physics world with its sizes.
    SceneObject& object = world.CreateObject(name);
    object.SetActive(false);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(at);
    auto* box = object.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    object.SetActive(true);
    return object;
}

// The field of W1 and W2: the ground (top face at y = 0) and the runners' boxes on a 24 (x) by
// 19 (z) grid. Runners meet only the trigger's layer; the ground meets nothing.
template <class OnRunner>
void BuildField(Stage& stage, OnRunner&& onRunner) {
    for (int layer : {kGroundLayer, kRunnerLayer, kTriggerLayer})
        for (int other : {kGroundLayer, kRunnerLayer, kTriggerLayer})
            stage.physics.IgnoreLayerCollision(layer, other);
    stage.physics.IgnoreLayerCollision(kRunnerLayer, kTriggerLayer, false);
    AddBox(stage.world, "Ground", kGroundLayer, {0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < kRunners; ++i) {
        int column = i % kColumns;
        int row = i / kColumns;
        Vec3 at{(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kSpacing, 0.9f,
                static_cast<float>(row) * kSpacing};
        onRunner(AddBox(stage.world, "Runner" + std::to_string(i), kRunnerLayer, at,
                        {0.5f, 1.8f, 0.5f}));
    }
}

// --- W0 ----------------------------------------------------------------------------------------

class Idle : public Behaviour {};

void BM_W0_EmptyFrame(benchmark::State& state) {
    Stage stage;
    stage.world.CreateObject("Root").AddComponent<Idle>();
    stage.Frames(kWarmup);
    long steps = stage.steps;
    for (auto _ : state) stage.Frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    state.counters["per_frame"] = PerItem(1);
}

// The game binary beside this program, run headless for one frame: launch to exit, and the
// peak memory of that process.
void BM_W0_GameStartup(benchmark::State& state) {
    std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    game /= "speedgame";
    std::string data = (BenchScratch("peer") / "data").string();
    std::vector<std::string> args{game.string(), "--headless", "--seconds",  "0.0166",
                                  "--seed",      "1",          "--data-dir", data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game binary");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game's one-frame run failed");
            break;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024;
}

// --- W1 ----------------------------------------------------------------------------------------

// Writes its own transform in every fixed step: z += speed × step.
class Runner : public Behaviour {
public:
    float speed = 0;
    void FixedUpdate() override {
        Transform& t = GetTransform();
        Vec3 p = t.LocalPosition();
        p.z += speed * GetWorld().GetTime().fixedDeltaTime;
        t.SetLocalPosition(p);
    }
};

class EntryCounter : public Behaviour {
public:
    long entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};

void BM_W1_Crowd(benchmark::State& state) {
    Stage stage;
    std::vector<Runner*> runners;
    BuildField(stage, [&](SceneObject& o) { runners.push_back(o.AddComponent<Runner>()); });
    SceneObject& trigger =
        AddBox(stage.world, "Trigger", kTriggerLayer, {0, 2, 30}, {40, 4, 1}, true);
    auto* counter = trigger.AddComponent<EntryCounter>();
    stage.Frames(kWarmup);
    for (Runner* r : runners) r->speed = kRunSpeed;
    long steps = stage.steps;
    for (auto _ : state) stage.Frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    if (counter->entered != kRunners)
        state.SkipWithError(
            ("not every runner entered once: " + std::to_string(counter->entered)).c_str());
    state.counters["entered"] = static_cast<double>(counter->entered);
    state.counters["last_row_z"] = runners.front()->GetTransform().Position().z;
    state.counters["per_runner"] = PerItem(kRunners);
}

// The floor under W1: Bullet alone, the same 456 kinematic boxes on the same grid, each moved
// by z += 3 / 60 in every step (Bullet's step updates the bounds of them all), a filter refusing
// every pair, no trigger, no behaviours and nothing of ours. What W1 costs above this is ours.
void BM_W1_Floor_BulletStepAlone(benchmark::State& state) {
    struct NoPairs : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override {
            return false;
        }
    } noPairs;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&noPairs);
    btBoxShape box(btVector3(0.25f, 0.9f, 0.25f));
    std::vector<std::unique_ptr<btCollisionObject>> runners;
    for (int i = 0; i < kRunners; ++i) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&box);
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object->setActivationState(DISABLE_DEACTIVATION);
        btTransform pose = btTransform::getIdentity();
        pose.setOrigin(
            btVector3((static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kSpacing, 0.9f,
                      static_cast<float>(i / kColumns) * kSpacing));
        object->setWorldTransform(pose);
        world.addCollisionObject(object.get());
        runners.push_back(std::move(object));
    }
    auto step = [&](float speed) {
        for (auto& object : runners) {
            btTransform& pose = object->getWorldTransform();
            pose.getOrigin().setZ(pose.getOrigin().z() + speed * kFrame);
        }
        world.stepSimulation(kFrame, 0);
    };
    for (int i = 0; i < kWarmup; ++i) step(0);
    for (auto _ : state) step(kRunSpeed);
    for (auto& object : runners) world.removeCollisionObject(object.get());
    state.counters["per_runner"] = PerItem(kRunners);
}

// --- W2 ----------------------------------------------------------------------------------------

// Casts the fan in every fixed step and times its own loop.
class RayFan : public Behaviour {
public:
    const Vec3 origin{0, 1, -5};
    std::vector<Vec3> directions;
    long hits = 0;
    double loopSeconds = 0;

    RayFan() {
        for (int k = 0; k < kRays; ++k) {
            float yaw = (-kFanDegrees / 2 + kFanDegrees * static_cast<float>(k) / (kRays - 1)) *
                        Mathf::Deg2Rad;
            directions.push_back({std::sin(yaw), 0, std::cos(yaw)});
        }
    }
    void FixedUpdate() override {
        auto begin = std::chrono::steady_clock::now();
        for (const Vec3& d : directions)
            hits += Physics::Raycast(origin, d, kRayLength, Physics::AllLayers).has_value();
        loopSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
};

void BM_W2_RayFan(benchmark::State& state) {
    Stage stage;
    BuildField(stage, [](SceneObject&) {});
    auto* fan = stage.world.CreateObject("Fan").AddComponent<RayFan>();
    stage.Frames(kWarmup);
    fan->hits = 0;
    fan->loopSeconds = 0;
    long steps = stage.steps;
    for (auto _ : state) stage.Frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    if (fan->hits != kHitsPerFrame * static_cast<long>(state.iterations()))
        state.SkipWithError(
            ("the fan did not hit 118 boxes in every frame: " + std::to_string(fan->hits)).c_str());
    state.counters["hits_per_frame"] =
        static_cast<double>(fan->hits) / static_cast<double>(state.iterations());
    state.counters["per_ray"] = PerItem(kRays);
    state.counters["per_ray_loop_only"] =
        fan->loopSeconds / (static_cast<double>(kRays) * static_cast<double>(state.iterations()));
}

// --- W3 ----------------------------------------------------------------------------------------

class RoutineOwner : public Behaviour {
public:
    long counter = 0;
    void Start() override {
        for (int i = 0; i < kRoutines; ++i) StartRoutine(EveryFrame());
    }

private:
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++counter;
        }
    }
};

void BM_W3_Routines(benchmark::State& state) {
    Stage stage;
    auto* owner = stage.world.CreateObject("Owner").AddComponent<RoutineOwner>();
    stage.Frames(kWarmup);
    long before = owner->counter;
    long steps = stage.steps;
    for (auto _ : state) stage.Frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    if (owner->counter - before != kRoutines * static_cast<long>(state.iterations()))
        state.SkipWithError("not every routine resumed exactly once a frame");
    state.counters["per_resume"] = PerItem(kRoutines);
}

// The limit: coroutines that put themselves on a ready queue for the next frame.
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

struct ReadyQueue {
    std::vector<std::coroutine_handle<>> next;
};

struct NextOnQueue {
    ReadyQueue& queue;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { queue.next.push_back(h); }
    void await_resume() const noexcept {}
};

BareCoroutine CountEveryFrame(ReadyQueue& queue, long& counter) {
    for (;;) {
        co_await NextOnQueue{queue};
        ++counter;
    }
}

void BM_W3_Limit_BareCoroutineResume(benchmark::State& state) {
    ReadyQueue queue;
    long counter = 0;
    std::vector<BareCoroutine> coroutines;
    for (int i = 0; i < kRoutines; ++i) coroutines.push_back(CountEveryFrame(queue, counter));
    std::vector<std::coroutine_handle<>> now;
    for (auto _ : state) {
        now.swap(queue.next);
        for (std::coroutine_handle<> h : now) h.resume();
        now.clear();
    }
    if (counter != kRoutines * static_cast<long>(state.iterations()))
        state.SkipWithError("not every coroutine resumed once a frame");
    for (BareCoroutine& c : coroutines) c.handle.destroy();
    state.counters["per_resume"] = PerItem(kRoutines);
}

// --- W4 ----------------------------------------------------------------------------------------

class Tally : public Behaviour {
public:
    long n = 0;
    void Update() override { ++n; }
};

void BM_W4_Dispatch(benchmark::State& state) {
    Stage stage;
    std::vector<Tally*> counters;
    for (int i = 0; i < kCounters; ++i)
        counters.push_back(stage.world.CreateObject("Counter").AddComponent<Tally>());
    auto sum = [&] {
        long s = 0;
        for (const Tally* c : counters) s += c->n;
        return s;
    };
    stage.Frames(kWarmup);
    long before = sum();
    long steps = stage.steps;
    for (auto _ : state) stage.Frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    if (sum() - before != kCounters * static_cast<long>(state.iterations()))
        state.SkipWithError("not every behaviour counted once a frame");
    state.counters["per_call"] = PerItem(kCounters);
}

// The limit: a virtual call on separately allocated objects of two types, the target changing
// once in the pass (as dispatch over behaviours of one type after another).
class Tickable {
public:
    virtual ~Tickable() = default;
    virtual void Tick() = 0;
};
class CountUp final : public Tickable {
public:
    void Tick() override { ++count; }
    long count = 0;
};
class CountDown final : public Tickable {
public:
    void Tick() override { --count; }
    long count = 0;
};

void BM_W4_Limit_PlainVirtualCall(benchmark::State& state) {
    std::vector<std::unique_ptr<Tickable>> owned;
    std::vector<Tickable*> targets;
    for (int i = 0; i < kCounters; ++i) {
        if (i < kCounters / 2)
            owned.push_back(std::make_unique<CountUp>());
        else
            owned.push_back(std::make_unique<CountDown>());
        targets.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (Tickable* target : targets) {
            benchmark::DoNotOptimize(target);
            target->Tick();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = PerItem(kCounters);
}

BENCHMARK(BM_W0_EmptyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W0_GameStartup)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_W1_Crowd)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W1_Floor_BulletStepAlone)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W2_RayFan)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W3_Routines)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W3_Limit_BareCoroutineResume)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W4_Dispatch)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W4_Limit_PlainVirtualCall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
