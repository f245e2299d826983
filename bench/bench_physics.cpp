// The cost of physics and its effects, each beside its goal:
//   ray casts through our layer vs. the same rays straight on Bullet (goal: ours <= 1.25 x);
//   one step of 5 thrown ragdolls and 100 moving triggers (goal: <= 1 ms);
//   rebuilding 100 trails of 10 cross-sections (goal: <= 0.3 ms a frame);
//   handing out and giving back a pooled object (goal: <= 1 us).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchScratch.h"
#include "app/ComponentTypes.h"
#include "fx/Pool.h"
#include "fx/PoolObject.h"
#include "fx/RagdollHumanoid.h"
#include "fx/TrajectoryTrail.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/loop/FrameLoop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

constexpr int kBoxes = 500;
constexpr float kRayLength = 20;
constexpr int kRays = 4096;

// 500 rotated boxes in a 40-unit cube and rays of length 20 through it.
struct RayScene {
    World world;
    PhysicsWorld physics{world};
    std::vector<Vec3> origins, directions;

    RayScene() {
        world.MakeActive();
        // A fixed seed gives the same boxes and rays on each run with the same standard library,
        // so timings can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(-20, 20), angle(0, 360), size(0.5f, 2);
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject& o = world.CreateObject("box");
            o.SetActive(false);
            o.SetLayer(i % 10);
            o.GetTransform().SetPosition({at(rng), at(rng), at(rng)});
            o.GetTransform().SetEulerAngles({angle(rng), angle(rng), angle(rng)});
            o.AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
            o.SetActive(true);
        }
        for (int i = 0; i < kRays; ++i) {
            origins.push_back({at(rng), at(rng), at(rng)});
            directions.push_back(Vec3{at(rng), at(rng), at(rng)}.Normalized());
        }
        // The direct benchmark queries Bullet without passing through our layer, so the poses set
        // above have to reach the Bullet world here, before any ray.
        physics.SyncTransforms();
    }
};

// Built on the first call, ahead of the timed loops, and shared by both ray benchmarks, so they
// cast the same rays at the same boxes. It lives until the program ends.
RayScene& Rays() {
    static RayScene scene;
    return scene;
}

void BM_RaycastOurLayer(benchmark::State& state) {
    RayScene& s = Rays();
    // Physics::Raycast is given no world, and other benchmarks here make their own worlds active,
    // so this one is made active again before casting.
    s.world.MakeActive();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = Physics::Raycast(s.origins[i], s.directions[i], kRayLength, ~0);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % kRays;
    }
    state.SetItemsProcessed(state.iterations());
    // Comparing this with the direct benchmark's share shows whether both find the same hits; the
    // two can differ slightly when the runs stop at different points in the ray list.
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastOurLayer);

void BM_RaycastBulletDirect(benchmark::State& state) {
    RayScene& s = Rays();
    btDiscreteDynamicsWorld& bullet = s.physics.Bullet();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        btVector3 from = ToBt(s.origins[i]);
        // Bullet takes two end points, not a direction and a length: from (1, 2, 3) along (0, 0,
        // 1) the ray ends at (1, 2, 23).
        btVector3 to = ToBt(s.origins[i] + s.directions[i] * kRayLength);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        // Bullet filters both ways, the ray's group against the body's mask and the body's group
        // against the ray's mask. With all bits set in both, the ray's side shuts out no layer,
        // matching the ~0 given to our own ray cast.
        hit.m_collisionFilterGroup = -1;
        hit.m_collisionFilterMask = ~0;
        bullet.rayTest(from, to, hit);
        hits += hit.hasHit();
        benchmark::DoNotOptimize(hit.m_hitPointWorld);
        i = (i + 1) % kRays;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBulletDirect);

// Five of the game's figures, thrown as ragdolls above a floor, and 100 trigger boxes that
// move every step.
void BM_StepFiveRagdollsAndHundredTriggers(benchmark::State& state) {
    RegisterComponentTypes();
    World world;
    world.MakeActive();
    PhysicsWorld physics(world);
    AssetStore store(SPEEDGAME_CONTENT_DIR);
    SceneObject& floor = world.CreateObject("floor");
    floor.SetActive(false);
    // The box is 1 high, so its centre at -0.5 puts the top of the floor at y = 0.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->size = {100, 1, 100};
    floor.SetActive(true);
    std::vector<RagdollHumanoid*> ragdolls;
    for (int i = 0; i < 5; ++i) {
        auto& c = store.Get<Prefab>("characters/character")
                      ->Instantiate(world, {static_cast<float>(i) * 3 - 6, 0, 0}, Quat::Identity());
        ragdolls.push_back(c.GetComponent<RagdollHumanoid>());
    }
    std::vector<SceneObject*> triggers;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = world.CreateObject("trigger");
        o.SetActive(false);
        auto* box = o.AddComponent<BoxCollider>();
        box->isTrigger = true;
        o.SetActive(true);
        triggers.push_back(&o);
    }
    int step = 0;
    auto throwAll = [&] {
        for (RagdollHumanoid* r : ragdolls) {
            r->SwitchToRagdoll();
            r->AddForceWithTorqueX({0, 700, 0}, 300, 1.2f);
        }
    };
    throwAll();
    int bodies = 0;
    for (RagdollHumanoid* r : ragdolls)
        bodies += static_cast<int>(r->Owner().GetComponentsInChildren<Rigidbody>().size());
    for (auto _ : state) {
        // True at steps 99, 199 and so on, that is every 2 simulated seconds; the throw itself is
        // kept off the clock.
        if (step % 100 == 99) {  // keep them in the air, not asleep on the floor
            state.PauseTiming();
            throwAll();
            state.ResumeTiming();
        }
        float t = static_cast<float>(step) * 0.02f;
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            // A 10 by 10 grid with 2 units between centres, each box swaying up to 1 unit in x
            // with its own phase. Box 23 is in column 3 and row 2, so it sways about x = -3 at z =
            // -5. Moving the boxes counts towards the measured time.
            float x = static_cast<float>(i % 10) * 2 - 9 + std::sin(t + static_cast<float>(i));
            triggers[i]->GetTransform().SetPosition({x, 0.5f, static_cast<float>(i / 10) * 2 - 9});
        }
        physics.Step(0.02f);
        ++step;
    }
    state.counters["bodies"] = bodies;
}
BENCHMARK(BM_StepFiveRagdollsAndHundredTriggers)->Unit(benchmark::kMicrosecond);

// 100 bullets with trails, each moving 0.1 a frame: ten cross-sections each.
void BM_RebuildHundredTrails(benchmark::State& state) {
    World world;
    world.MakeActive();
    FrameLoop loop(world);
    world.CreateObject("camera").AddComponent<Camera>();
    std::vector<SceneObject*> bullets;
    std::vector<TrajectoryTrail*> trails;
    for (int i = 0; i < 100; ++i) {
        SceneObject& b = world.CreateObject("bullet");
        b.SetActive(false);
        b.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        SceneObject& l = world.CreateObject("L", &b);
        l.GetTransform().SetLocalPosition({-0.05f, 0, 0});
        SceneObject& r = world.CreateObject("R", &b);
        r.GetTransform().SetLocalPosition({0.05f, 0, 0});
        auto* trail = b.AddComponent<TrajectoryTrail>();
        // Both ends are set while the bullet is inactive; lying 0.05 to either side of it, they
        // are 0.1 apart.
        trail->endPoint0 = &l;
        trail->endPoint1 = &r;
        trail->distance = 0.95f;
        // A frame's move of 0.1 exceeds this by a margin for rounding, and nine such gaps make
        // 0.9, which fits within the distance of 0.95: hence ten cross-sections.
        trail->minVertexDistance = 0.09f;
        b.SetActive(true);
        bullets.push_back(&b);
        trails.push_back(trail);
    }
    auto frame = [&] {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            Transform& t = bullets[i]->GetTransform();
            t.SetPosition(t.Position() + Vec3{0, 0, 0.1f});
            trails[i]->Update();
        }
    };
    // 20 frames carry each bullet 2 units, over twice the trail's distance, so the trails are at
    // full length before timing starts.
    for (int i = 0; i < 20; ++i) frame();
    for (auto _ : state) frame();
    state.counters["sections"] = static_cast<double>(trails.front()->Points().size());
}
BENCHMARK(BM_RebuildHundredTrails)->Unit(benchmark::kMicrosecond);

void BM_PoolHandOutAndGiveBack(benchmark::State& state) {
    // The prefab below names its component by a type string, so the types are registered before it
    // is read.
    RegisterComponentTypes();
    const auto& dir = BenchScratch("physics");
    std::filesystem::create_directories(dir / "fx");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store reads it.
    std::ofstream(dir / "fx" / "spark.json")
        << R"({ "name": "Spark", "components": [ { "type": "PoolObject" } ],
               "children": [ { "name": "Glow" }, { "name": "Smoke" } ] })";
    World world;
    world.MakeActive();
    AssetStore store(dir.string());
    const Prefab* templ = store.Get<Prefab>("fx/spark").get();
    Pool pool(world);
    // A few instances in use, as in a level: the free one is found after them.
    for (int i = 0; i < 4; ++i) pool.GetObj<PoolObject>(templ);
    // A fifth object goes out and comes straight back, which leaves one free for the first timed
    // pass; each pass then returns what it took, so the next finds one too.
    pool.GetObj<PoolObject>(templ)->Inactive();
    for (auto _ : state) {
        PoolObject* o = pool.GetObj<PoolObject>(templ);
        benchmark::DoNotOptimize(o);
        o->Inactive();
    }
}
BENCHMARK(BM_PoolHandOutAndGiveBack);

}  // namespace

BENCHMARK_MAIN();
