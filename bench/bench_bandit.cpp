// A frame of the bandit level's second stage: two chasers running, the car driving and the
// third chaser thrown as a ragdoll (logic and physics; a headless frame draws nothing). The goal
// is 0.3 ms a frame. Each stretch of 2 s of flight is measured from a fresh level, reached by
// playing the first stage; the way there is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchLevel.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "levels/bandit/LevelSetupBandit.h"

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kStretch = 120;  // frames of flight measured from one level

using LevelSetupBandit::SpeedAgentBanditChaser;

class SecondStage {
public:
    SecondStage() : game_(std::make_unique<Game>(BenchLevel("bandit", "bandit"))) {}

    // Plays to the second stage and throws the first chaser; false if the level did not go so.
    bool Start() {
        Tap();
        if (!Until(GamePhase::SpeedManipulation)) return false;
        // The first stage is won by the girl's own speed.
        for (auto& agent : Setup().SpeedAgents())
            if (agent && agent->Name() == "Girl") agent->SetSpeed(2.5f);
        if (!Until(GamePhase::Simulation)) return false;
        for (int i = 0; i < 600 && !GameManager::Instance()->TapToContinueShown(); ++i) Frame();
        Tap();
        if (!Until(GamePhase::SpeedManipulation)) return false;
        // The car is put over the first chaser until a physics step has seen it there, then
        // drives on along its path.
        SpeedAgentBanditChaser* first = Setup().Chasers().front().Get();
        platform::Transform& car = *Setup().Owner().GetTransform().Find("Vehicle");
        for (int i = 0; i < 3 && !first->HitByVehicle(); ++i) {
            car.SetPosition(first->GetTransform().Position());
            Frame();
        }
        return first->HitByVehicle() && SpeedAgentBanditChaser::Class().chasersHit == 1;
    }
    void Frame() { game_->RunFrame(kFrame); }
    bool Running() {
        return GameManager::Instance()->GetGamePhase() == GamePhase::SpeedManipulation;
    }

private:
    ::LevelSetupBandit::LevelSetupBandit& Setup() {
        return static_cast<::LevelSetupBandit::LevelSetupBandit&>(
            *LevelManager::Instance()->GetLevelSetup());
    }
    void Tap() { BenchTap(*game_, kFrame); }
    bool Until(GamePhase phase) {
        for (int i = 0; i < 1200 && GameManager::Instance()->GetGamePhase() != phase; ++i) Frame();
        return GameManager::Instance()->GetGamePhase() == phase;
    }

    std::unique_ptr<Game> game_;
};

void BM_BanditSecondStageFrame(benchmark::State& state) {
    if (LevelNumberOf("bandit") == 0)
        return state.SkipWithError("no bandit level in the main scene");
    std::unique_ptr<SecondStage> stage;
    int left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            stage.reset();
            stage = std::make_unique<SecondStage>();
            if (!stage->Start()) {
                state.ResumeTiming();
                return state.SkipWithError("the second stage did not start as planned");
            }
            left = kStretch;
            state.ResumeTiming();
        }
        stage->Frame();
        --left;
    }
    if (stage && !stage->Running()) state.SkipWithError("the chase ended while measured");
}
BENCHMARK(BM_BanditSecondStageFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
