// The level bot's speed: one play of the old man level (content read once, as the search
// reads it), and a whole default search of that level in one and in two processes (run it
// with taskset -c 0,1: the plays per second are the figure).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchScratch.h"
#include "app/BotPlay.h"
#include "app/Solver.h"

namespace {
BotPlay::Setup OldMan() {
    BotPlay::Setup setup;
    setup.contentDir = SPEEDGAME_CONTENT_DIR;
    setup.dataRoot = BenchScratch("bot").string();
    setup.level = 1;
    setup.content = std::make_shared<platform::AssetStore>(setup.contentDir);
    return setup;
}

void PlayOnce(benchmark::State& state, bool shareContent) {
    BotPlay::Setup setup = OldMan();
    if (!shareContent) setup.content = nullptr;
    const BotPlay::Plan press{{{0, BotPlay::Button::Fast, 0.5, 2}}};
    for (auto _ : state) benchmark::DoNotOptimize(BotPlay::Play(setup, press).outcome);
    state.counters["plays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void SolveOldMan(benchmark::State& state) {
    Solver::Limits limits;
    limits.processes = static_cast<int>(state.range(0));
    int plays = 0;
    for (auto _ : state) plays += Solver::Solve(OldMan(), limits).plays;
    state.counters["plays"] = plays / static_cast<double>(state.iterations());
    state.counters["plays/s"] = benchmark::Counter(plays, benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK_CAPTURE(PlayOnce, content_read_once, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayOnce, content_read_each_play, false)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveOldMan)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_MAIN();
