// The five workloads that a real engine was measured on, written against our engine layer with
// the same counts, positions, masks and frames (docs/performance.md has the definitions and the
// side-by-side table), and the bare limits that W3 and W4 are held against:
//   W0 an empty frame; the game's start-up to the end of its first frame and its peak memory
//   W1 456 runners moved by behaviours through one trigger
//                                              (floor: Bullet's own step for the 456 moved boxes)
//   W2 121 closest-hit rays against 456 boxes
//   W3 10,000 routines waiting a frame          (limit: a coroutine resumed from a ready queue)
//   W4 10,000 behaviours counting in Update     (limit: a plain virtual call)
//   W5 456 figures of 17 bones looping the Run clip, each moved, every bone's world matrix made
//                                              (floor: the same pose arithmetic in arrays)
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
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchScratch.h"
#include "app/ComponentTypes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/SceneBuilder.h"
#include "platform/core/Skeleton.h"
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
constexpr int kFigures = 456;
constexpr int kBones = 17;
constexpr int kRunTracks = 10;
constexpr int kRunKeys = 41;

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

// --- W5 ----------------------------------------------------------------------------------------

// The red-light crowd's layout: make_redlight's fixed-seed draws, 14 columns.
struct CrowdPlace {
    float x, z, speed;
};
std::vector<CrowdPlace> CrowdPlaces(int count) {
    std::uint32_t state = 20261224;
    auto unit = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    auto range = [&](float a, float b) { return a + (b - a) * unit(); };
    std::vector<CrowdPlace> places;
    for (int i = 0; i < count; ++i) {
        const int row = i / 14, column = i % 14;
        const float x = (float(column) - 6.5f) * 0.88f + range(-0.18f, 0.18f);
        const float z = 3 - float(row) + range(-0.25f, 0.25f);
        places.push_back({x, z, range(2.2f, 2.8f)});
    }
    return places;
}

// Moves its object forward by speed × the frame's time, in every frame.
class Mover : public Behaviour {
public:
    float speed = 0;
    void Update() override {
        Transform& t = GetTransform();
        Vec3 p = t.LocalPosition();
        p.z += speed * GetWorld().GetTime().deltaTime;
        t.SetLocalPosition(p);
    }
};

// The game's humanoid without its shapes and faces: its 17 bones under the object with the
// animator.
nlohmann::json BonesTree(const nlohmann::json& node) {
    nlohmann::json bones = nlohmann::json::array();
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (!child.contains("components") && !child.contains("prefab"))
            bones.push_back(BonesTree(child));
    nlohmann::json out = {{"name", node["name"]}};
    if (node.contains("position")) out["position"] = node["position"];
    out["children"] = bones;
    return out;
}

void BM_W5_AnimatedCrowd(benchmark::State& state) {
    Stage stage;
    RegisterComponentTypes();
    AssetStore store(SPEEDGAME_CONTENT_DIR);
    const auto clip = AnimationClip::LoadAsset(store, "anim/Run");
    int keys = 0;
    for (const auto& track : clip->tracks)
        keys += static_cast<int>(track.rotation.size() + track.position.size());
    const nlohmann::json bonesTree = BonesTree(store.ReadJson("characters/humanoid"));
    std::vector<Mover*> movers;
    std::vector<const Skeleton*> skeletons;
    for (const CrowdPlace& place : CrowdPlaces(kFigures)) {
        nlohmann::json figure = bonesTree;
        figure["components"] = {{{"type", "Animator"},
                                 {"clips", {{{"asset", "anim/Run"}}}},
                                 {"defaultState", "Run"},
                                 {"speed", 0.8f + place.speed / 7}}};
        const nlohmann::json tree = SceneBuilder::Expand(
            store,
            {{"name", "Runner"}, {"position", {place.x, 0, place.z}}, {"children", {figure}}},
            "w5.json", "Runner");
        SceneObject& runner = *SceneBuilder::Build(stage.world, store, {&tree}, nullptr, false)[0];
        auto* mover = runner.AddComponent<Mover>();
        mover->speed = place.speed;
        movers.push_back(mover);
        skeletons.push_back(runner.GetComponentInChildren<Animator>()->Bones());
    }
    const float startZ = movers.front()->GetTransform().LocalPosition().z;
    // As the renderer does each frame: every bone's world matrix, from the figure's skeleton
    // (node 0 is the animated object above the bones).
    float sum = 0;
    auto frame = [&] {
        stage.Frame();
        for (const Skeleton* skeleton : skeletons) {
            skeleton->Refresh();
            for (std::uint32_t bone = 1; bone < skeleton->Size(); ++bone)
                sum += skeleton->World(bone).m[13];
        }
        benchmark::DoNotOptimize(sum);
    };
    for (int i = 0; i < kWarmup; ++i) frame();
    long steps = stage.steps;
    for (auto _ : state) frame();
    if (!OneStepPerFrame(state, stage, steps)) return;
    const long frames = kWarmup + static_cast<long>(state.iterations());
    const float z0 = movers.front()->GetTransform().LocalPosition().z;
    const float expected = startZ + movers.front()->speed * kFrame * static_cast<float>(frames);
    int bones = 0;
    for (const Skeleton* skeleton : skeletons)
        bones += skeleton && skeleton->Intact() ? static_cast<int>(skeleton->Size()) - 1 : 0;
    const int bonesEach = bones / static_cast<int>(movers.size());
    if (static_cast<int>(movers.size()) != kFigures || bonesEach != kBones ||
        static_cast<int>(clip->tracks.size()) != kRunTracks || keys != kRunKeys ||
        std::abs(z0 - expected) > 1e-3f)
        state.SkipWithError(
            "the crowd is not the workload's: figures, bones, tracks, keys or the "
            "first figure's end position");
    state.counters["figures"] = static_cast<double>(movers.size());
    state.counters["bones"] = bonesEach;
    state.counters["tracks"] = static_cast<double>(clip->tracks.size());
    state.counters["keys"] = keys;
    state.counters["z0"] = z0;
    state.counters["per_figure"] = PerItem(kFigures);
    state.counters["per_bone"] = PerItem(kFigures * kBones);
}

// The floor under W5: the same poses by arithmetic alone. Every bone of every figure takes a
// slerp between the two keys around its figure's clip time (a bone without a rotation track
// between two identity keys), with the key pairs' constants made once and a polynomial sine,
// its matrix from the rotation and its offset (the Hips' from their position track), and the
// product with its parent's, the figure's root moved. Arrays by bone, then figure, so that the
// loops over figures vectorise.
class PoseFloor {
public:
    PoseFloor(const AnimationClip& clip, const nlohmann::json& skeleton,
              const std::vector<CrowdPlace>& places) {
        AddBones(skeleton, -1, "", clip);
        // Groups of four figures; the last one filled up with still figures.
        groups_ = (places.size() + 3) / 4;
        rate_.assign(groups_, F4{});
        speed_ = rootX_ = rootZ_ = time_ = rate_;
        for (std::size_t i = 0; i < places.size(); ++i) {
            rate_[i / 4][i % 4] = 0.8f + places[i].speed / 7;
            speed_[i / 4][i % 4] = places[i].speed;
            rootX_[i / 4][i % 4] = places[i].x;
            rootZ_[i / 4][i % 4] = places[i].z;
        }
        world_.assign(bones_.size() * 12 * groups_, F4{});
        clipLength_ = clip.length;
    }
    std::size_t Bones() const { return bones_.size(); }
    float WorldY(std::size_t bone, std::size_t figure) const {
        return world_[(bone * 12 + 7) * groups_ + figure / 4][figure % 4];
    }

    void Frame(float dt) {
        const std::size_t n = groups_;
        const F4 length = Splat(clipLength_);
        for (std::size_t g = 0; g < n; ++g) {
            const F4 t = time_[g] + dt * rate_[g];
            time_[g] = t >= length ? t - length : t;
            rootZ_[g] += speed_[g] * dt;
        }
        for (std::size_t b = 0; b < bones_.size(); ++b) {
            const Bone& bone = bones_[b];
            const float spacing = 1 / bone.keySpacing;
            const F4 last = Splat(float(bone.pairs) - 1);
            F4* out = world_.data() + b * 12 * n;
            const F4* parent = world_.data() + std::size_t(std::max(bone.parent, 0)) * 12 * n;
            for (std::size_t g = 0; g < n; ++g) {
                const F4 at = time_[g] * spacing;
                F4 k = __builtin_convertvector(__builtin_convertvector(at, I4), F4);
                k = k < last ? k : last;
                const F4 u = at - k;
                // The pair's constants, picked without a branch or a gather.
                F4 c[kPairFloats];
                for (int e = 0; e < kPairFloats; ++e) c[e] = Splat(bone.constants[0][e]);
                for (int j = 1; j < bone.pairs; ++j) {
                    const I4 here = k == float(j);
                    for (int e = 0; e < kPairFloats; ++e)
                        c[e] = here ? Splat(bone.constants[j][e]) : c[e];
                }
                const F4 w0 = Sine((1 - u) * c[8]) * c[9];
                const F4 w1 = Sine(u * c[8]) * c[9];
                const F4 x = w0 * c[0] + w1 * c[4], y = w0 * c[1] + w1 * c[5],
                         z = w0 * c[2] + w1 * c[6], w = w0 * c[3] + w1 * c[7];
                // A 3x4 matrix row by row: the rotation, then the offset.
                const F4 l[12] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),
                                  2 * (x * z + w * y),     c[10] + u * (c[13] - c[10]),
                                  2 * (x * y + w * z),     1 - 2 * (x * x + z * z),
                                  2 * (y * z - w * x),     c[11] + u * (c[14] - c[11]),
                                  2 * (x * z - w * y),     2 * (y * z + w * x),
                                  1 - 2 * (x * x + y * y), c[12] + u * (c[15] - c[12])};
                if (bone.parent < 0) {
                    // Under the figure's root, which only moves.
                    for (std::size_t e = 0; e < 12; ++e) out[e * n + g] = l[e];
                    out[3 * n + g] += rootX_[g];
                    out[11 * n + g] += rootZ_[g];
                    continue;
                }
                for (std::size_t r = 0; r < 3; ++r) {
                    const F4 p0 = parent[(r * 4) * n + g], p1 = parent[(r * 4 + 1) * n + g],
                             p2 = parent[(r * 4 + 2) * n + g], p3 = parent[(r * 4 + 3) * n + g];
                    out[(r * 4) * n + g] = p0 * l[0] + p1 * l[4] + p2 * l[8];
                    out[(r * 4 + 1) * n + g] = p0 * l[1] + p1 * l[5] + p2 * l[9];
                    out[(r * 4 + 2) * n + g] = p0 * l[2] + p1 * l[6] + p2 * l[10];
                    out[(r * 4 + 3) * n + g] = p0 * l[3] + p1 * l[7] + p2 * l[11] + p3;
                }
            }
        }
    }

private:
    // Constants of one key pair: the two rotations in one hemisphere (0-7), the angle between
    // them and the inverse of its sine (8, 9), the offsets at both keys (10-15).
    static constexpr int kPairFloats = 16;
    static constexpr int kMostPairs = 4;
    struct Bone {
        int parent;
        float keySpacing;
        int pairs;
        float constants[kMostPairs][kPairFloats];
    };

    // Four figures at a time, in the compiler's vector types.
    using F4 = float __attribute__((vector_size(16)));
    using I4 = int __attribute__((vector_size(16)));
    static F4 Splat(float v) { return F4{v, v, v, v}; }

    // sin x for x in [0, pi/2], odd polynomial to x^9.
    static F4 Sine(F4 x) {
        const F4 x2 = x * x;
        return x * (1 + x2 * (-1.0f / 6 +
                              x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
    }

    void AddBones(const nlohmann::json& node, int parent, const std::string& path,
                  const AnimationClip& clip) {
        for (const auto& child : node["children"]) {
            const std::string name = child["name"].get<std::string>();
            const std::string at = path.empty() ? name : path + "/" + name;
            Vec3 rest;
            if (child.contains("position"))
                rest = {child["position"][0], child["position"][1], child["position"][2]};
            const AnimationClip::Track* track = nullptr;
            for (const auto& t : clip.tracks)
                if (t.path == at) track = &t;
            Bone bone{parent, clip.length, 0, {}};
            std::vector<AnimationClip::Key<Quat>> turns{{0, Quat::Identity()},
                                                        {clip.length, Quat::Identity()}};
            std::vector<AnimationClip::Key<Vec3>> offsets{{0, rest}, {clip.length, rest}};
            if (track && !track->rotation.empty()) turns = track->rotation;
            if (track && !track->position.empty()) offsets = track->position;
            // Every track of the clip has keys at even spacing; rotations and offsets alike.
            const std::size_t pairs = std::max(turns.size(), offsets.size()) - 1;
            if (pairs > kMostPairs)
                throw std::runtime_error("a track of more keys than the floor takes");
            bone.pairs = static_cast<int>(pairs);
            bone.keySpacing = clip.length / float(pairs);
            for (std::size_t k = 0; k < pairs; ++k) {
                auto pick = [&](const auto& keys, std::size_t i) {
                    return keys[std::min(i, keys.size() - 1)].value;
                };
                const Quat a = pick(turns, turns.size() > 2 ? k : 0);
                Quat b = pick(turns, turns.size() > 2 ? k + 1 : 1);
                if (Quat::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
                // Equal keys: a tiny angle whose weights are the plain blend's.
                const double theta =
                    std::max(1e-4, std::acos(std::min(1.0, double(Quat::Dot(a, b)))));
                const Vec3 oa = pick(offsets, offsets.size() > 2 ? k : 0);
                const Vec3 ob = pick(offsets, offsets.size() > 2 ? k + 1 : 1);
                const float constants[kPairFloats] = {
                    a.x,  a.y,  a.z,  a.w,          b.x,
                    b.y,  b.z,  b.w,  float(theta), float(1 / std::sin(theta)),
                    oa.x, oa.y, oa.z, ob.x,         ob.y,
                    ob.z};
                std::copy(constants, constants + kPairFloats, bone.constants[k]);
            }
            bones_.push_back(std::move(bone));
            AddBones(child, static_cast<int>(bones_.size()) - 1, at, clip);
        }
    }

    std::size_t groups_ = 0;
    float clipLength_ = 0;
    std::vector<Bone> bones_;  // parents before their children
    std::vector<F4> rate_, speed_, time_, rootX_, rootZ_;
    std::vector<F4> world_;  // [bone][element of the 3x4 matrix][group of figures]
};

void BM_W5_Floor_VectorisedPose(benchmark::State& state) {
    AssetStore store(SPEEDGAME_CONTENT_DIR);
    const auto clip = AnimationClip::LoadAsset(store, "anim/Run");
    PoseFloor floor(*clip, BonesTree(store.ReadJson("characters/humanoid")), CrowdPlaces(kFigures));
    for (int i = 0; i < kWarmup; ++i) floor.Frame(kFrame);
    for (auto _ : state) {
        floor.Frame(kFrame);
        benchmark::DoNotOptimize(floor.WorldY(kBones - 1, 0));
    }
    if (floor.Bones() != kBones) state.SkipWithError("not the humanoid's 17 bones");
    state.counters["per_figure"] = PerItem(kFigures);
    state.counters["per_bone"] = PerItem(kFigures * kBones);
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
BENCHMARK(BM_W5_AnimatedCrowd)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_W5_Floor_VectorisedPose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
