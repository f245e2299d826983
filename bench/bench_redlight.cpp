// The red-light level with its whole crowd of 456 running and the wedge drawn, the guards'
// guns held so that nobody falls: one frame without drawing (the goal: logic, physics and the
// wedge's mesh within 1 ms, each part reported), the wedge's rebuild against its ray casts
// alone in the same run (the goal: at most 1.1 times), the draw calls of a drawn frame, the
// crowd's share reported apart (the goal: at most 40), with its triangles and the meshes left
// out of view, and the renderer's CPU side of that frame. Then the frame's logic and the
// renderer's preparation of it together, for crowds of 456 to 4,560 runners that make_redlight
// (beside this program) lays out: their costs a runner should not grow with the crowd. Last, the
// level's load from the one before it: the longest of the drawn frames around it. The drawn
// frames run on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "BenchWindow.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "levels/redlight/FieldOfView.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentError.h"
#include "platform/core/Screen.h"
#include "platform/render/GL.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

using Clock = std::chrono::steady_clock;
using LevelSetupSquidGame::FieldOfView;

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerLap = 600;  // then the crowd goes back to the start
constexpr int kShippedRunners = 456;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// This thread's processor time in microseconds: on a shared machine the wall clock also counts
// the time other programs held the core.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The level under way: everyone running, the main character marked so that he can never win
// and the guns held so that nobody is shot, and the runs restarted from the start now and then.
struct Running {
    Game game;
    ::LevelSetupSquidGame::LevelSetupSquidGame* level = nullptr;
    FieldOfView* fov = nullptr;
    std::vector<platform::Vec3> starts;
    int frames = 0;

    explicit Running(Game::Config config = BenchLevel("redlight", "redlight"),
                     std::size_t runners = kShippedRunners)
        : game(config), runners_(runners) {
        game.RunFrame(kFrame);
        BenchTap(game, kFrame);
        game.RunFrame(kFrame);
        level = ::LevelSetupSquidGame::LevelSetupSquidGame::Current();
        if (!level) return;
        fov = level->Owner().GetComponentInChildren<FieldOfView>();
        for (auto& gun : level->Guns()) gun->EndLevel();

        level->MarkMC();
        starts.push_back(level->MC()->GetTransform().LocalPosition());
        for (auto& e : level->Extras()) starts.push_back(e->GetTransform().LocalPosition());
    }
    bool Ok() const {
        return level && fov && level->Extras().size() + 1 == runners_ &&
               GameManager::Instance()->GetGamePhase() == GamePhase::SpeedManipulation;
    }
    void Restart() {
        level->MC()->StopAllRoutines();
        level->MC()->GetTransform().SetLocalPosition(starts[0]);
        level->MC()->StartRunning();
        for (std::size_t i = 0; i < level->Extras().size(); ++i) {
            auto* e = level->Extras()[i].Get();
            e->StopAllRoutines();
            e->GetTransform().SetLocalPosition(starts[i + 1]);
            e->StartRunning();
        }
    }
    // Counts a frame; once a lap is done the runs start over, untimed.
    void EndFrame(benchmark::State& state) {
        if (++frames % kFramesPerLap != 0) return;
        state.PauseTiming();
        Restart();
        state.ResumeTiming();
    }

private:
    std::size_t runners_;
};

void BM_RedLightFrame(benchmark::State& state) {
    Running run;
    if (!run.Ok()) return state.SkipWithError("the level is not under way");
    // Physics is timed where the frame loop steps it.
    double physicsUs = 0;
    for (auto& step : run.game.Loop().fixedStep)
        step = [inner = step, &physicsUs](float dt) {
            auto t0 = Clock::now();
            inner(dt);
            physicsUs += Micros(Clock::now() - t0);
        };
    double wedgeUs = 0, frameUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        run.game.RunFrame(kFrame);
        frameUs += Micros(Clock::now() - t0);
        // The wedge's rebuild, timed again on its own in the frame's state.
        auto t1 = Clock::now();
        run.fov->DrawFieldOfView();
        wedgeUs += Micros(Clock::now() - t1);
        run.EndFrame(state);
    }
    if (!run.Ok()) state.SkipWithError("the level ended");
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameUs / n;
    state.counters["physics_us"] = physicsUs / n;
    state.counters["wedge_us"] = wedgeUs / n;
    state.counters["logic_us"] = (frameUs - physicsUs - wedgeUs) / n;
    state.counters["runners"] = static_cast<double>(run.starts.size());
}
BENCHMARK(BM_RedLightFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// The rebuild and the same rays without the mesh, alternately in one run: the angles are those
// the rebuild itself cast, edge searches included.
void BM_RedLightWedgeRebuildAgainstItsRays(benchmark::State& state) {
    Running run;
    if (!run.Ok()) return state.SkipWithError("the level is not under way");
    for (int i = 0; i < 240; ++i) run.game.RunFrame(kFrame);  // the head faces the field
    ::LevelSetupSquidGame::ViewWedge wedge = run.fov->Wedge();
    const platform::Transform& own = run.fov->GetTransform();
    FieldOfView& fov = *run.fov;
    std::vector<float> angles;
    platform::Mesh mesh;
    wedge.Draw(mesh, own, [&](float angle) {
        angles.push_back(angle);
        return fov.ViewCast(angle);
    });
    const ::LevelSetupSquidGame::ViewWedge::Cast cast = [&](float angle) {
        return fov.ViewCast(angle);
    };
    double rebuildUs = 0, raysUs = 0;
    long laps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        wedge.Draw(mesh, own, cast);
        auto t1 = Clock::now();
        for (float angle : angles) benchmark::DoNotOptimize(cast(angle));
        auto t2 = Clock::now();
        rebuildUs += Micros(t1 - t0);
        raysUs += Micros(t2 - t1);
        ++laps;
    }
    state.counters["rebuild_us"] = rebuildUs / static_cast<double>(laps);
    state.counters["rays_us"] = raysUs / static_cast<double>(laps);
    state.counters["ratio"] = rebuildUs / raysUs;
    state.counters["rays"] = static_cast<double>(angles.size());
    state.counters["points"] = static_cast<double>(wedge.ViewPoints().size());
}
BENCHMARK(BM_RedLightWedgeRebuildAgainstItsRays)->Unit(benchmark::kMicrosecond);

// The crowd four seconds into the race, on a 720x1280 screen.
bool FourSecondsIn(benchmark::State& state, Running& run) {
    if (!run.Ok()) {
        state.SkipWithError("the level is not under way");
        return false;
    }
    for (int i = 0; i < 240; ++i) run.game.RunFrame(kFrame);
    return true;
}

// A drawn frame of the running crowd, at the low tier (0: blob shadows) and the high one (1:
// the sun's shadow map, its pass included); the crowd's draw calls are the frame's less those of
// the same frame without it.
void BM_RedLightDrawnFrame(benchmark::State& state) {
    BenchWindow();
    platform::Screen::SetSize(720, 1280);
    Running run;
    if (!FourSecondsIn(state, run)) return;
    platform::Renderer renderer;
    renderer.SetShadows(state.range(0) == 1);
    platform::RenderTarget target;
    target.Bind(720, 1280);
    for (auto _ : state) {
        renderer.Draw(run.game.GetWorld(), 720, 1280);
        platform::gl::Finish();
    }
    const platform::Renderer::Stats frame = renderer.LastFrame();
    const int all = frame.drawCalls;
    run.level->MC()->Owner().SetActive(false);
    for (auto& e : run.level->Extras()) e->Owner().SetActive(false);
    renderer.Draw(run.game.GetWorld(), 720, 1280);
    state.counters["draw_calls"] = all;
    state.counters["crowd_draw_calls"] = all - renderer.LastFrame().drawCalls;
    state.counters["meshes"] = frame.instances;
    state.counters["triangles"] = frame.triangles;
    state.counters["culled"] = frame.culled;
}
BENCHMARK(BM_RedLightDrawnFrame)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The renderer's own work for that frame, without GL's: gathering the crowd's meshes, leaving out
// those out of view, choosing their detail, sorting and batching; at the low tier (0) and the
// high one (1, which also gathers what casts shadows into the view).
void BM_RedLightPrepareFrame(benchmark::State& state) {
    BenchWindow();
    platform::Screen::SetSize(720, 1280);
    Running run;
    if (!FourSecondsIn(state, run)) return;
    platform::Renderer renderer;
    renderer.SetShadows(state.range(0) == 1);
    renderer.Draw(run.game.GetWorld(), 720, 1280);  // uploads the meshes
    for (auto _ : state) renderer.Prepare(run.game.GetWorld(), 720, 1280);
}
BENCHMARK(BM_RedLightPrepareFrame)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// The level's content with a crowd of `runners` laid out by make_redlight: the shipped content
// under a directory that holds only the generated level. Empty when the tool fails.
std::string ContentWithCrowd(int runners) {
    if (runners == kShippedRunners) return SPEEDGAME_CONTENT_DIR;
    const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto dir = BenchScratch("redlight") / ("crowd" + std::to_string(runners));
    std::filesystem::create_directories(dir / "levels");
    std::vector<std::string> args{(here / "make_redlight").string(),
                                  (dir / "levels" / "redlight.json").string(), "--extras",
                                  std::to_string(runners - 1)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return dir.string() + ":" + SPEEDGAME_CONTENT_DIR;
}

// A frame's logic (headless, as the game's frame before it draws) and the renderer's preparation
// of the frame, for a crowd of the argument's size; each reported a frame and a runner.
void BM_RedLightLogicAndPrepare(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    const std::string content = ContentWithCrowd(runners);
    if (content.empty()) return state.SkipWithError("make_redlight failed");
    BenchWindow();
    platform::Screen::SetSize(720, 1280);
    Game::Config config = BenchLevel("redlight", "redlight");
    config.contentDir = content;
    // The level's own check refuses a crowd it cannot play (beyond 456 extras, whose player
    // indices would reach the main character's): that size is skipped, not the whole run.
    std::unique_ptr<Running> made;
    try {
        made = std::make_unique<Running>(config, static_cast<std::size_t>(runners));
    } catch (const platform::ContentError& e) {
        return state.SkipWithError(e.what());
    }
    Running& run = *made;
    if (!FourSecondsIn(state, run)) return;
    platform::Renderer renderer;
    renderer.Draw(run.game.GetWorld(), 720, 1280);  // uploads the meshes
    double logicUs = 0, prepareUs = 0, logicCpuUs = 0, prepareCpuUs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const double c0 = ThreadMicros();
        run.game.RunFrame(kFrame);
        auto t1 = Clock::now();
        const double c1 = ThreadMicros();
        renderer.Prepare(run.game.GetWorld(), 720, 1280);
        auto t2 = Clock::now();
        const double c2 = ThreadMicros();
        logicUs += Micros(t1 - t0);
        prepareUs += Micros(t2 - t1);
        logicCpuUs += c1 - c0;
        prepareCpuUs += c2 - c1;
        run.EndFrame(state);
    }
    if (!run.Ok()) state.SkipWithError("the level ended");
    const double n = static_cast<double>(state.iterations()), each = n * runners;
    state.counters["logic_us"] = logicUs / n;
    state.counters["prepare_us"] = prepareUs / n;
    state.counters["logic_us_a_runner"] = logicUs / each;
    state.counters["prepare_us_a_runner"] = prepareUs / each;
    state.counters["logic_cpu_us"] = logicCpuUs / n;
    state.counters["prepare_cpu_us"] = prepareCpuUs / n;
    state.counters["logic_cpu_us_a_runner"] = logicCpuUs / each;
    state.counters["prepare_cpu_us_a_runner"] = prepareCpuUs / each;
}
BENCHMARK(BM_RedLightLogicAndPrepare)
    ->Arg(kShippedRunners)
    ->Arg(2 * kShippedRunners)
    ->Arg(4 * kShippedRunners)
    ->Arg(10 * kShippedRunners)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);
// From a frame of the level before it, the R key starts the red-light level: the frames from that
// one on, each drawn (the first drawn frame uploads the level's meshes): the longest of four, the
// load's frame in its two parts, and the fourth frame for a steady one.
void BM_RedLightLoad(benchmark::State& state) {
    BenchWindow();
    platform::Screen::SetSize(720, 1280);
    platform::Renderer renderer;
    double longestMs = 0, loadFrameMs = 0, loadFrameCpuMs = 0, firstDrawMs = 0, lastFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game::Config config = BenchLevel("redlight", "redlight");
        config.level = *config.level - 1;
        Game game(config);
        game.RunFrame(kFrame);
        renderer.Draw(game.GetWorld(), 720, 1280);
        state.ResumeTiming();
        game.SetInputFeed([] { platform::Input::PressKey(platform::Key::R); });
        double longest = 0;
        for (int frame = 0; frame < 4; ++frame) {
            auto t0 = Clock::now();
            const double c0 = ThreadMicros();
            game.RunFrame(kFrame);
            auto t1 = Clock::now();
            if (frame == 0) loadFrameCpuMs += (ThreadMicros() - c0) / 1000;
            renderer.Draw(game.GetWorld(), 720, 1280);
            platform::gl::Finish();
            auto t2 = Clock::now();
            game.SetInputFeed([] { platform::Input::ReleaseKey(platform::Key::R); });
            longest = std::max(longest, Micros(t2 - t0) / 1000);
            if (frame == 0) loadFrameMs += Micros(t1 - t0) / 1000;
            if (frame == 0) firstDrawMs += Micros(t2 - t1) / 1000;
            if (frame == 3) lastFrameMs += Micros(t2 - t0) / 1000;
        }
        longestMs = std::max(longestMs, longest);
        state.PauseTiming();
        if (!::LevelSetupSquidGame::LevelSetupSquidGame::Current())
            state.SkipWithError("the red-light level did not start");
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["load_frame_logic_ms"] = loadFrameMs / n;
    // The drawing's own threads (the GL driver's) are not this thread's: the logic alone.
    state.counters["load_frame_logic_cpu_ms"] = loadFrameCpuMs / n;
    state.counters["load_frame_draw_ms"] = firstDrawMs / n;
    state.counters["fourth_frame_ms"] = lastFrameMs / n;
}
BENCHMARK(BM_RedLightLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
