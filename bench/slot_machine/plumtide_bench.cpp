// Frame time of the scene "Plumtide" with its reels always spinning (a new spin as soon as one
// ends), headless: the null backend (the game's work alone) and the software renderer drawing
// every 480 × 800 frame. Also the cost of one Spin: rebuilding ~200 cells and settling the result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <memory>
#include <string>

#include "core/engine.h"
#include "platform/headless/null_backend.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "slot/main/autoplay.h"
#include "slot/main/plumtide_scene.h"
#include "slot/main/olvar_slots.h"

namespace {

using namespace sundral;

constexpr float kFrame = 1.0f / 60.0f;

EngineConfig BenchConfig() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 42;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    return config;
}

// The scene loaded and started, with a balance no run exhausts and no offer in the way.
OlvarSlots& LoadPlumtide(Engine& engine) {
    engine.services.prefs = SqlitePrefs::OpenInMemory(engine.log);
    engine.scenes.Register(std::string(kPlumtideScene), BuildPlumtide);
    engine.LoadSceneNow(kPlumtideScene);
    engine.Step(kFrame, false);
    OlvarSlots& slots = *engine.FindObjectOfType<OlvarSlots>();
    slots.userData->coins = slots.userData->fluxCoins = 1e9f;
    slots.userData->doubleWinEnabled = false;
    // no bonus-spin offer and no level-up banner holding the spins
    slots.userData->nextBonus = 1 << 30;
    slots.userData->experienceToLevel = 1e12f;
    return slots;
}

// A triggered pick bonus waits for chest presses no benchmark makes: it is passed over, so the
// frames measured are the reels'.
void SkipBonusGame(OlvarSlots& slots) {
    if (!slots.userData->inBonusGame) return;
    slots.StopAllSequences();
    slots.userData->inBonusGame = false;
    slots.tempBonusState = 0;
}

void KeepSpinning(OlvarSlots& slots) {
    SkipBonusGame(slots);
    if (!slots.spinning) slots.Spin(float(slots.lineCount) * slots.BetPerLine());
}

void BM_PlumtideSpinningFrame_NullBackend(benchmark::State& state) {
    Engine engine(BenchConfig());
    engine.SetBackend(std::make_shared<NullBackend>());
    OlvarSlots& slots = LoadPlumtide(engine);
    int64_t spins = 0;
    for (auto _ : state) {
        if (!slots.spinning) ++spins;
        KeepSpinning(slots);
        engine.Step(kFrame, true);
    }
    state.counters["spins"] = double(spins);
    state.counters["update_us"] = engine.profile.update;
}
BENCHMARK(BM_PlumtideSpinningFrame_NullBackend)->Unit(benchmark::kMicrosecond);

void BM_PlumtideSpinningFrame_SoftwareRenderer(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    engine.SetBackend(backend);
    OlvarSlots& slots = LoadPlumtide(engine);
    double render = 0;
    for (auto _ : state) {
        KeepSpinning(slots);
        engine.Step(kFrame, true);
        render += engine.profile.render;
    }
    state.counters["render_us"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_PlumtideSpinningFrame_SoftwareRenderer)->Unit(benchmark::kMillisecond);

// The winning-line display: after a spin that won on two or more lines, the lines cycle one a
// second with their squares, dimmed cells and animated symbols while nothing else moves.
void BM_PlumtideWinningLinesFrame_SoftwareRenderer(benchmark::State& state) {
    Engine engine(BenchConfig());
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    engine.SetBackend(backend);
    OlvarSlots& slots = LoadPlumtide(engine);
    auto winningLines = [&] {
        int n = 0;
        for (const auto& line : slots.linesInfo.lineInfo) n += line.winner ? 1 : 0;
        return n;
    };
    // Spin (letting any free spins play out) until a spin settles with two or more winning lines.
    for (int frame = 0; frame < 200000; ++frame) {
        SkipBonusGame(slots);
        if (slots.spinning || slots.userData->scattersLeft > 0 || slots.userData->scatterSpinning) {
            engine.Step(kFrame, false);
            continue;
        }
        if (slots.displayWinningLine && winningLines() >= 2) break;
        slots.Spin(float(slots.lineCount) * slots.BetPerLine());
        engine.Step(kFrame, false);
    }
    if (!slots.displayWinningLine) {
        state.SkipWithError("no winning spin found");
        return;
    }
    double render = 0;
    for (auto _ : state) {
        engine.Step(kFrame, true);
        render += engine.profile.render;
    }
    state.counters["lines"] = double(winningLines());
    state.counters["render_us"] = benchmark::Counter(render, benchmark::Counter::kAvgIterations);
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_PlumtideWinningLinesFrame_SoftwareRenderer)->Unit(benchmark::kMillisecond);

// Frames as a player meets them: the autoplay driver plays two minutes of game (spins, wins
// shown, free spins, the pick bonus, panels) with the software renderer drawing every frame.
// Reported: the median and the 99th percentile of the frame's render time, and the share of
// frames over 4 ms.
void BM_PlumtidePlayedFrames_SoftwareRenderer(benchmark::State& state) {
    constexpr int kFrames = 7200;
    for (auto _ : state) {
        EngineConfig config = BenchConfig();
        config.seed = 5;
        Engine engine(config);
        auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
        if (!backend) {
            state.SkipWithError("no SDL software renderer");
            return;
        }
        engine.SetBackend(backend);
        engine.services.prefs = SqlitePrefs::OpenInMemory(engine.log);
        engine.scenes.Register(std::string(kPlumtideScene), BuildPlumtide);
        engine.LoadSceneNow(kPlumtideScene);
        StartAutoplay(engine, {.spins = 1000000, .onFinished = [](const AutoplaySummary&) {}, .quitWhenDone = false});
        std::vector<double> render;
        render.reserve(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) {
            engine.Step(kFrame, true);
            render.push_back(engine.profile.render / 1000.0);
        }
        std::sort(render.begin(), render.end());
        state.counters["median_ms"] = render[render.size() / 2];
        state.counters["p99_ms"] = render[render.size() * 99 / 100];
        state.counters["over_4ms"] =
            double(render.end() - std::upper_bound(render.begin(), render.end(), 4.0)) / double(render.size());
        engine.SetBackend(nullptr);
    }
}
BENCHMARK(BM_PlumtidePlayedFrames_SoftwareRenderer)->Unit(benchmark::kMillisecond)->Iterations(1);

// One spin start: the old reels removed, five strips of 30 to 54 cells drawn and made, the
// window evaluated on 20 lines. The reels are stopped between iterations, untimed.
void BM_PlumtideSpinStart(benchmark::State& state) {
    Engine engine(BenchConfig());
    engine.SetBackend(std::make_shared<NullBackend>());
    OlvarSlots& slots = LoadPlumtide(engine);
    for (auto _ : state) {
        SkipBonusGame(slots);
        slots.Spin(float(slots.lineCount) * slots.BetPerLine());
        state.PauseTiming();
        while (slots.spinning) engine.Step(kFrame, false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlumtideSpinStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
