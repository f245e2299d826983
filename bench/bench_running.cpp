// A frame of the running race: both runners on the move, 22 spectators and the fat kid
// animated, the aim ray cast every frame (SpeedManipulation), logic and physics, no drawing;
// then the same with the speed-up beam held on the main runner. The goal is 0.3 ms a frame.
// The finish points are moved far away first, so that the race never ends while it is timed.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchLevel.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/running/LevelSetupRunning.h"
#include "levels/running/Spectator.h"

namespace {
constexpr float kFrame = 1.0f / 60;

LevelSetupRunning::LevelSetupRunning& Race() {
    return static_cast<LevelSetupRunning::LevelSetupRunning&>(
        *LevelManager::Instance()->GetLevelSetup());
}

// The race under way, a second after the tap; false when it is not as it should be.
bool StartRace(Game& game) {
    game.RunFrame(kFrame);
    for (const char* finish : {"FinishPoints/MainRunnerFinish", "FinishPoints/RivalFinish"}) {
        platform::Transform* point = Race().GetTransform().Find(finish);
        if (!point) return false;
        point->SetPosition(point->Position() + platform::Vec3{0, 0, -1e5f});
    }
    BenchTap(game, kFrame, {360, 700});
    for (int i = 0; i < 60; ++i) game.RunFrame(kFrame);
    return GameManager::Instance()->GetGamePhase() == GamePhase::SpeedManipulation &&
           Race().GetResult() == LevelSetupRunning::Result::Undecided;
}

// Every spectator plays a cheering state and both runners run.
bool Animated() {
    auto spectators = Race().Owner().GetComponentsInChildren<LevelSetupRunning::Spectator>();
    for (auto* s : spectators) {
        const auto* anim =
            s->GetTransform().Find("Figure")->Owner().GetComponent<platform::Animator>();
        if (!anim || anim->CurrentState().rfind("Extra0", 0) != 0) return false;
    }
    for (const auto& runner : Race().Runners())
        if (!runner || runner->Speed() <= 0) return false;
    return !spectators.empty();
}

Game::Config RaceConfig() {
    Game::Config config = BenchLevel("running", "running");
    config.seed = 3;
    return config;
}

void BM_RaceFrame(benchmark::State& state) {
    Game game(RaceConfig());
    if (!StartRace(game)) state.SkipWithError("the race did not start");
    for (auto _ : state) game.RunFrame(kFrame);
    if (!Animated() || Race().GetResult() != LevelSetupRunning::Result::Undecided)
        state.SkipWithError("the race was not running with its spectators animated");
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

void BM_RaceFrameWithTheBeamOnTheMainRunner(benchmark::State& state) {
    Game game(RaceConfig());
    if (!StartRace(game)) state.SkipWithError("the race did not start");
    SpeedMaster::Instance()->HighlightAgent(Race().Runners().front().Get());
    SpeedMaster::Instance()->Speedup();
    game.RunFrame(kFrame);
    if (Player::Instance()->ShownBeam() != Player::Beam::SpeedUp)
        state.SkipWithError("no beam shown");
    for (auto _ : state) game.RunFrame(kFrame);
    if (!Animated() || !SpeedMaster::Instance()->TargetLocked())
        state.SkipWithError("the race was not running with the beam held");
}
BENCHMARK(BM_RaceFrameWithTheBeamOnTheMainRunner)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
