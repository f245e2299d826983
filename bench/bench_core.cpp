// The cost of the engine core: instantiating a large template, and a headless frame of the main
// scene with the memory that run needs (routines and Update dispatch: bench_peer).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchScratch.h"
#include "app/ComponentTypes.h"
#include "app/Game.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/core/World.h"
#include "platform/render/Highlight.h"

namespace {

constexpr int kGroups = 50;
constexpr int kItemsPerGroup = 9;
constexpr int kTemplateObjects = 1 + kGroups + kGroups * kItemsPerGroup;
constexpr int kPeakFrames = 600;
constexpr float kFrame = 1.0f / 60;

const std::filesystem::path& Scratch() { return BenchScratch("core"); }

// Time per item, shown in seconds with an SI prefix ("85n" is 85 ns).
benchmark::Counter PerItem(double itemsPerIteration) {
    return benchmark::Counter(itemsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// A root with groups of items; every item is an agent whose references point at itself, and
// every group's agent aims at one of its items.
nlohmann::json BigTemplate() {
    using nlohmann::json;
    json groups = json::array();
    for (int g = 0; g < kGroups; ++g) {
        json items = json::array();
        for (int i = 0; i < kItemsPerGroup; ++i) {
            items.push_back({{"name", "Item" + std::to_string(i)},
                             {"layer", 8},
                             {"position", {0, i, 0}},
                             {"components",
                              {{{"type", "SpeedAgent"},
                                {"beamTargetTransf", {{"ref", "."}}},
                                {"highlight", {{"ref", "."}}},
                                {"anim", {{"ref", "."}}}},
                               {{"type", "Highlight"}, {"glow", 0.25}},
                               {{"type", "Animator"},
                                {"states", {"Idle", "Run", "Fall"}},
                                {"defaultState", "Idle"}}}}});
        }
        groups.push_back({{"name", "Group" + std::to_string(g)},
                          {"position", {g, 0, 0}},
                          {"components",
                           {{{"type", "SpeedAgent"},
                             {"beamTargetTransf", {{"ref", "Item4"}}},
                             {"highlight", {{"ref", "."}}}},
                            {{"type", "Highlight"}}}},
                          {"children", std::move(items)}});
    }
    return {{"name", "Big"},
            {"components", {{{"type", "Highlight"}}}},
            {"children", std::move(groups)}};
}

// Writes the template once and loads it into a store that lives as long as the program.
std::shared_ptr<const platform::Prefab> BigPrefab() {
    static const std::shared_ptr<const platform::Prefab> prefab = [] {
        RegisterComponentTypes();
        const auto dir = Scratch() / "content";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "big.json") << BigTemplate().dump();
        static platform::AssetStore store(dir.string());
        return store.Get<platform::Prefab>("big");
    }();
    return prefab;
}

void Instantiate(benchmark::State& state, bool timeDestroy) {
    const auto prefab = BigPrefab();
    platform::World world;
    platform::SceneObject& holder = world.CreateObject("Holder");
    {
        platform::SceneObject& probe = prefab->Instantiate(world, &holder);
        // Every object of the template carries one highlight.
        if (probe.GetComponentsInChildren<platform::Highlight>().size() != kTemplateObjects) {
            state.SkipWithError("the instance does not have every object");
            return;
        }
        world.DestroyImmediate(probe);
        world.EndOfFrame();
    }
    for (auto _ : state) {
        platform::SceneObject& instance = prefab->Instantiate(world, &holder);
        if (!timeDestroy) state.PauseTiming();
        world.DestroyImmediate(instance);
        world.EndOfFrame();
        // Drops the start requests of the destroyed behaviours, as the next frame would.
        world.StartPending();
        if (!timeDestroy) state.ResumeTiming();
    }
    state.counters["objects"] = kTemplateObjects;
    state.counters["per_object"] = PerItem(kTemplateObjects);
}

void BM_Instantiate500ObjectTemplate(benchmark::State& state) { Instantiate(state, false); }
void BM_Instantiate500ObjectTemplateAndDestroy(benchmark::State& state) {
    Instantiate(state, true);
}

Game::Config HeadlessConfig() {
    static int runs = 0;
    Game::Config config;
    config.contentDir = SPEEDGAME_TEST_DIR "/fixtures/content:" SPEEDGAME_CONTENT_DIR;
    // A fresh data directory each time, so that no run loads another's save.
    config.dataDir = (Scratch() / ("data-" + std::to_string(++runs))).string();
    config.seed = 1;
    return config;
}

// A field of /proc/self/status in MiB; -1 when it cannot be read.
double StatusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field + ":") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

void BM_HeadlessPeakMemory(benchmark::State& state) {
    const double before = StatusMiB("VmRSS");
    for (auto _ : state) {
        Game game(HeadlessConfig());
        for (int i = 0; i < kPeakFrames; ++i) game.RunFrame(kFrame);
    }
    state.counters["rss_before_MiB"] = before;
    state.counters["VmHWM_MiB"] = StatusMiB("VmHWM");
}

void BM_HeadlessMainSceneFrame(benchmark::State& state) {
    Game game(HeadlessConfig());
    game.RunFrame(kFrame);  // the first frame runs every Start
    for (auto _ : state) game.RunFrame(kFrame);
    platform::World& world = game.GetWorld();
    state.counters["components"] =
        static_cast<double>(world.FindObjectsOfType<platform::Component>().size());
    state.counters["routines"] = static_cast<double>(world.Routines().Count());
}

// First: the process peak is then that of one game, not of the benchmarks before it.
BENCHMARK(BM_HeadlessPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instantiate500ObjectTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instantiate500ObjectTemplateAndDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
