// Frame time of the showcase scene in the software renderer at 480 x 800 (one core), with and
// without drawing, and the cost of the immediate-mode GUI pass alone.
#include <benchmark/benchmark.h>

#include "core/engine.h"
#include "core/gui.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "app/scene_registry.h"

namespace {

using namespace sundral;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 7;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets"};
    auto engine = std::make_unique<Engine>(config);
    RegisterScenes(engine->scenes);
    return engine;
}

void ShowcaseFrameSoftware(benchmark::State& state) {
    auto engine = MakeEngine();
    auto backend = SdlSurfaceBackend::Create(*engine, 480, 800);
    engine->SetBackend(backend);
    engine->LoadSceneNow("Showcase");
    // warm the picture and text caches: the software renderer makes a raster for each height a
    // bobbing symbol passes through (one a frame) and tinted copies of steady tints, so run
    // through two bob cycles first
    for (int i = 0; i < 150; ++i) engine->Step(1.0f / 60.0f, true);
    for (auto _ : state) engine->Step(1.0f / 60.0f, true);
    state.counters["render_us"] = engine->profile.render;
}
BENCHMARK(ShowcaseFrameSoftware)->Unit(benchmark::kMillisecond);

void ShowcaseFrameWithoutDrawing(benchmark::State& state) {
    auto engine = MakeEngine();
    auto backend = SdlSurfaceBackend::Create(*engine, 480, 800);
    engine->SetBackend(backend);
    engine->LoadSceneNow("Showcase");
    for (auto _ : state) engine->Step(1.0f / 60.0f, false);
}
BENCHMARK(ShowcaseFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
