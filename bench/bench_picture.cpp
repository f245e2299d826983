// What the picture's tiers cost on every level, a second into its aiming stage, on a 720x1280
// screen in Mesa's software renderer (SDL's offscreen driver): the low tier (plain edges, blob
// shadows), the high tier (smooth edges, the sun's shadow map: in software the edge filter), the
// high tier multisampled 4x as a GPU draws it, and the multisampling and the shadow map each on
// its own. A frame is the
// renderer's preparation and draw calls, the resolve into the picture and GL's finish; each
// reports its draw calls (the shadow map's pass included).
//   bench_picture --benchmark_filter=Level/4   the red-light level at every tier
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "BenchWindow.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "platform/core/Screen.h"
#include "platform/render/GL.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace {
constexpr int kWidth = 720, kHeight = 1280;
constexpr float kFrame = 1.0f / 60;
const char* const kLevels[] = {"oldman", "bandit", "fire", "running", "redlight"};
using Edges = platform::RenderTarget::Edges;
struct Tier {
    const char* name;
    Edges edges;
    bool shadows;
};
// The tiers, then the high tier's two parts on their own.
const Tier kTiers[] = {{"low", Edges::Plain, false},
                       {"high", Edges::Smooth, true},
                       {"high, multisampled", Edges::Multisampled, true},
                       {"multisampling only", Edges::Multisampled, false},
                       {"shadow map only", Edges::Plain, true}};

void BM_LevelFrame(benchmark::State& state) {
    BenchWindow();
    platform::Screen::SetSize(kWidth, kHeight);
    const char* name = kLevels[state.range(0)];
    Game game(BenchLevel(name, "picture"));
    game.RunFrame(kFrame);
    BenchTap(game, kFrame);
    for (int i = 0;
         i < 1200 && GameManager::Instance()->GetGamePhase() != GamePhase::SpeedManipulation; ++i)
        game.RunFrame(kFrame);
    for (int i = 0; i < 60; ++i) game.RunFrame(kFrame);
    const Tier& tier = kTiers[state.range(1)];
    platform::Renderer renderer;
    renderer.SetShadows(tier.shadows);
    platform::RenderTarget target;
    for (auto _ : state) {
        target.Bind(kWidth, kHeight, tier.edges);
        renderer.Draw(game.GetWorld(), kWidth, kHeight);
        target.Resolve();
        platform::gl::Finish();
    }
    state.SetLabel(std::string(name) + ", " + tier.name);
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    state.counters["triangles"] = renderer.LastFrame().triangles;
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LevelFrame)
    ->Name("Level")
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
