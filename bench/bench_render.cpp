// The cost of drawing: the CPU time to submit a frame of 300 meshes with 3 materials (with the
// draw calls it takes), the same frame finished by Mesa's software renderer, and a headless
// frame of the main scene at 720x1280 that writes a screenshot. Runs on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchScratch.h"
#include "BenchWindow.h"
#include "app/Game.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/io/Screenshot.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace {
constexpr int kWidth = 720, kHeight = 1280;
constexpr int kMeshes = 300;

// A field of boxes, spheres and capsules in three materials in front of the camera.
struct Field {
    platform::World world;
    Field() {
        world.MakeActive();
        platform::SceneObject& eye = world.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 6, -12});
        eye.GetTransform().SetEulerAngles({25, 0, 0});
        eye.AddComponent<platform::Camera>();
        world.CreateObject("Sun").AddComponent<platform::Light>();
        const char* shapes[] = {"box", "sphere", "capsule"};
        const platform::Color colours[] = {
            {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 0.95f, 1}};
        std::shared_ptr<const platform::Material> materials[3];
        for (int m = 0; m < 3; ++m) {
            auto material = std::make_shared<platform::Material>();
            material->shader = "toon";
            material->color = colours[m];
            materials[m] = material;
        }
        for (int i = 0; i < kMeshes; ++i) {
            platform::SceneObject& o = world.CreateObject("M" + std::to_string(i));
            o.GetTransform().SetPosition({float(i % 20) - 10, 0, float(i / 20) * 1.5f});
            o.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
            o.AddComponent<platform::MeshFilter>()->primitive = shapes[i % 3];
            o.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(materials[(i / 3) % 3]);
        }
    }
};

// The field in the hidden window's context at the phone's size, with its renderer and a target
// of that size bound.
struct Drawing {
    struct Context {
        Context() {
            BenchWindow();
            platform::Screen::SetSize(kWidth, kHeight);
        }
    } context;
    Field field;
    platform::Renderer renderer;
    platform::RenderTarget target;

    Drawing() { target.Bind(kWidth, kHeight); }
    void Draw() { renderer.Draw(field.world, kWidth, kHeight); }
};

// The engine's side of a frame: gathering, sorting and batching the 300 renderers.
void BM_PrepareFrame300Meshes3Materials(benchmark::State& state) {
    Drawing d;
    d.Draw();  // the first frame uploads the meshes
    for (auto _ : state) d.renderer.Prepare(d.field.world, kWidth, kHeight);
}
BENCHMARK(BM_PrepareFrame300Meshes3Materials)->Unit(benchmark::kMicrosecond);

// Prepare and the GL calls, without waiting for the picture. On Mesa's software renderer the
// driver shades the vertices inside the draw calls, so this includes work a GPU would do.
void BM_SubmitFrame300Meshes3Materials(benchmark::State& state) {
    Drawing d;
    d.Draw();
    platform::gl::Finish();
    for (auto _ : state) {
        d.Draw();
        state.PauseTiming();
        platform::gl::Finish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = d.renderer.LastFrame().drawCalls;
    state.counters["meshes"] = d.renderer.LastFrame().instances;
}
BENCHMARK(BM_SubmitFrame300Meshes3Materials)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame300Meshes3Materials(benchmark::State& state) {
    Drawing d;
    for (auto _ : state) {
        d.Draw();
        platform::gl::Finish();
    }
    state.counters["draw_calls"] = d.renderer.LastFrame().drawCalls;
}
BENCHMARK(BM_DrawnFrame300Meshes3Materials)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameWithScreenshot(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto& dir = BenchScratch("render");
    Game::Config config;
    config.contentDir = SPEEDGAME_CONTENT_DIR;
    config.dataDir = dir.string();
    config.width = kWidth;
    config.height = kHeight;
    Game game(config);
    platform::Screenshot::Capture("warmup.png");  // the first one makes the context
    game.RunFrame(1.0f / 60);
    for (auto _ : state) {
        platform::Screenshot::Capture("bench.png");
        game.RunFrame(1.0f / 60);
    }
}
BENCHMARK(BM_HeadlessFrameWithScreenshot)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
