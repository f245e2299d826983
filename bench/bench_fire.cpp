// A frame of the fire level while the girl falls with the slow-down beam on her: the
// firefighters' run, her fall, the fire's particles, the aiming and the physics, without
// drawing. The goal is 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchLevel.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "platform/render/ParticleSystem.h"

namespace {
constexpr float kFrame = 1.0f / 60;

void BM_FireFrameFalling(benchmark::State& state) {
    Game game(BenchLevel("fire", "fire"));
    game.RunFrame(kFrame);
    // Tap to start: she falls and the aim finds her at once.
    BenchTap(game, kFrame);
    SpeedMaster::Instance()->SlowDown();
    game.RunFrame(kFrame);
    if (GameManager::Instance()->GetGamePhase() != GamePhase::SpeedManipulation ||
        !SpeedMaster::Instance()->TargetLocked() ||
        Player::Instance()->ShownBeam() != Player::Beam::SlowDown)
        state.SkipWithError("she is not falling under the beam");
    SpeedAgent& girl = *LevelManager::Instance()->GetLevelSetup()->SpeedAgents().front().Get();
    platform::Transform& node = girl.GetTransform();
    const platform::Vec3 window = node.Position();
    std::size_t particles = 0;
    for (auto* ps : game.GetWorld().FindObjectsOfType<platform::ParticleSystem>())
        particles += ps->Particles().size();
    for (auto _ : state) {
        // Back up to the window well above the mattress: she falls for ever.
        if (node.Position().y < 3) node.SetPosition(window);
        game.RunFrame(kFrame);
    }
    if (GameManager::Instance()->GetGamePhase() != GamePhase::SpeedManipulation)
        state.SkipWithError("the level ended");
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_FireFrameFalling)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
