// The cost of aiming: a frame of the aiming range with the joystick held and the slow-down beam
// shown (SpeedManipulation) against the same level in Simulation. The difference is the cost of
// the joystick, the aim ray, the gun, the beam and the speed master; the goal is 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchScratch.h"
#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "platform/input/Input.h"

namespace {
constexpr float kFrame = 1.0f / 60;

Game::Config RangeConfig() {
    Game::Config config;
    config.contentDir =
        std::string(SPEEDGAME_TEST_DIR) + "/fixtures/aiming_run:" + SPEEDGAME_CONTENT_DIR;
    config.dataDir = BenchScratch("aiming").string();
    return config;
}

SpeedAgent& Target() {
    return *LevelManager::Instance()->GetLevelSetup()->SpeedAgents().front().Get();
}

void BM_RangeFrameSimulation(benchmark::State& state) {
    Game game(RangeConfig());
    game.RunFrame(kFrame);
    GameManager::Instance()->SetGamePhase(GamePhase::Simulation);
    for (auto _ : state) game.RunFrame(kFrame);
}
BENCHMARK(BM_RangeFrameSimulation)->Unit(benchmark::kMicrosecond);

void BM_RangeFrameAimingWithBeam(benchmark::State& state) {
    Game game(RangeConfig());
    game.RunFrame(kFrame);
    GameManager::Instance()->SetGamePhase(GamePhase::SpeedManipulation);
    // The joystick is pressed away from the buttons and then wiggled every frame.
    long frame = 0;
    game.SetInputFeed([&frame] {
        if (frame++ == 0)
            platform::Input::PressPointer({200, 900});
        else
            platform::Input::MovePointer({200.0f + float(frame % 2) * 40, 900});
    });
    game.RunFrame(kFrame);
    SpeedMaster::Instance()->HighlightAgent(&Target());
    SpeedMaster::Instance()->SlowDown();
    game.RunFrame(kFrame);
    if (!SpeedMaster::Instance()->TargetLocked() ||
        Player::Instance()->ShownBeam() != Player::Beam::SlowDown)
        state.SkipWithError("no beam shown");
    for (auto _ : state) game.RunFrame(kFrame);
    if (!Joystick::Instance()->Pressed()) state.SkipWithError("the joystick was not held");
}
BENCHMARK(BM_RangeFrameAimingWithBeam)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
