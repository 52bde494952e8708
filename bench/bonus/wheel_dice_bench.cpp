// Figures of the bonus games (read by people, never asserted): the scene "demo" while the wheel
// turns, headless (the game's work alone) and drawn by the software renderer at 480 × 800; the
// wheel's 2D physics step with its 16 trigger areas and 48 dots; a dice throw from tap to rest;
// and over 10,000 seeded throws the game seconds from tap to result, the share of first readings
// corrected once the dice settle, and the pip sums against two fair dice.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bonus/dice/app_demo.h"
#include "bonus/dice/dice.h"
#include "bonus/dice/dice_scene.h"
#include "bonus/dice/die.h"
#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/wheel_scene.h"
#include "core/engine.h"
#include "core/physics2d.h"
#include "core/physics3d.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace {

using namespace sundral;

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Engine> MakeEngine(uint64_t seed) {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = seed;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    auto engine = std::make_unique<Engine>(config);
    engine->services.prefs = SqlitePrefs::OpenInMemory(engine->log);
    engine->scenes.Register(std::string(kWheelScene), BuildWheelScene);
    engine->scenes.Register(std::string(kDiceScene), BuildDiceScene);
    engine->scenes.Register("Plumtide", [](Scene&) {});
    return engine;
}

void KeepTurning(SpinWheel& wheel) {
    if (!wheel.spinning) wheel.StartSpin();
}

void BM_WheelFrameWhileTurning(benchmark::State& state) {
    auto engine = MakeEngine(42);
    const bool draw = state.range(0) != 0;
    std::shared_ptr<SdlSurfaceBackend> backend;
    if (draw) {
        backend = SdlSurfaceBackend::Create(*engine, 480, 800);
        if (!backend) return state.SkipWithError("no software renderer");
        engine->SetBackend(backend);
    }
    engine->LoadSceneNow(kWheelScene);
    engine->Step(kFrame, draw);
    SpinWheel& wheel = *SpinWheel::Find(*engine);
    // past the first frames, so every raster is made
    for (int i = 0; i < 120; ++i) {
        KeepTurning(wheel);
        engine->Step(kFrame, draw);
    }
    for (auto _ : state) {
        KeepTurning(wheel);
        engine->Step(kFrame, draw);
    }
    state.SetLabel(draw ? "software renderer, 480x800" : "null backend");
    engine->SetBackend(nullptr);
}
BENCHMARK(BM_WheelFrameWhileTurning)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One fixed step of the wheel's 2D world: the 64 kinematic bodies follow the turned wheel, Box2D
// steps, the pointer's overlaps and contacts are compared and delivered.
void BM_WheelPhysicsStep(benchmark::State& state) {
    auto engine = MakeEngine(42);
    engine->LoadSceneNow(kWheelScene);
    engine->Step(kFrame, false);
    SpinWheel& wheel = *SpinWheel::Find(*engine);
    wheel.WheelAnimation(false);
    Physics2DWorld& world = engine->scene().System<Physics2DWorld>();
    float angle = 0;
    for (auto _ : state) {
        // 4.5 degrees a step: a dot every other step, a chunk every fifth
        angle += 4.5f;
        wheel.SetAngle(angle);
        world.FixedStep(0.02f);
    }
    state.counters["bodies"] = double(world.BodyCount());
}
BENCHMARK(BM_WheelPhysicsStep)->Unit(benchmark::kMicrosecond);

// One throw as a player makes it, from the tap until both dice lie still.
void BM_DiceThrowToRest(benchmark::State& state) {
    auto engine = MakeEngine(7);
    engine->LoadSceneNow(kDiceScene);
    engine->Step(kFrame, false);
    AppDemo& app = *engine->FindObjectOfType<AppDemo>();
    int64_t frames = 0;
    for (auto _ : state) {
        app.diceRolledFlag = false;
        engine->input.Push({InputEvent::Kind::PointerDown, {240, 400}});
        engine->Step(kFrame, false);
        engine->input.Push({InputEvent::Kind::PointerUp, {240, 400}});
        do {
            engine->Step(kFrame, false);
            ++frames;
        } while (Dice::Registry(*engine).rolling);
    }
    state.counters["frames_to_result"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DiceThrowToRest)->Unit(benchmark::kMicrosecond);

bool Still(DiceRegistry& reg) {
    for (const RollingDie& d : reg.allDice) {
        auto* body = d.gameObject ? d.gameObject->GetComponent<Rigidbody>() : nullptr;
        if (body && (body->velocity().SqrLength() > 1e-4f || body->angularVelocity().SqrLength() > 1e-4f)) return false;
    }
    return true;
}

// 10,000 seeded throws: game seconds from the tap to the result (the roll flag clear), how many
// dice read then differ from the face they show once still, and the pip sums' chi-square against
// two fair dice (10 degrees of freedom: 18.3 is the 5 % point).
void BM_DiceTenThousandThrows(benchmark::State& state) {
    for (auto _ : state) {
        auto engine = MakeEngine(7);
        engine->LoadSceneNow(kDiceScene);
        engine->Step(kFrame, false);
        AppDemo& app = *engine->FindObjectOfType<AppDemo>();
        DiceRegistry& reg = Dice::Registry(*engine);
        constexpr int kThrows = 10000;
        std::vector<double> seconds;
        std::array<int, 13> sums{};
        std::array<int, 7> faces{};
        int dice = 0, corrected = 0, unread = 0;
        for (int t = 0; t < kThrows; ++t) {
            engine->random.Seed(uint64_t(t) + 1);
            app.diceRolledFlag = false;
            engine->input.Push({InputEvent::Kind::PointerDown, {240, 400}});
            engine->Step(kFrame, false);
            engine->input.Push({InputEvent::Kind::PointerUp, {240, 400}});
            const double tapped = engine->time.time;
            for (int f = 0; f < 60 * 30 && reg.rolling; ++f) engine->Step(kFrame, false);
            seconds.push_back(engine->time.time - tapped);
            std::vector<int> first;
            for (const RollingDie& d : reg.allDice) first.push_back(d.die->value);
            for (int f = 0; f < 60 * 10 && !Still(reg); ++f) engine->Step(kFrame, false);
            engine->Step(kFrame, false);
            int sum = 0;
            for (size_t i = 0; i < reg.allDice.size(); ++i) {
                const int v = reg.allDice[i].die->value;
                ++dice;
                corrected += v != first[i];
                unread += v == 0;
                if (v >= 1 && v <= 6) ++faces[size_t(v)];
                sum += v;
            }
            if (sum >= 2 && sum <= 12) ++sums[size_t(sum)];
        }
        std::sort(seconds.begin(), seconds.end());
        double chi = 0;
        int counted = 0;
        for (int s = 2; s <= 12; ++s) counted += sums[size_t(s)];
        for (int s = 2; s <= 12; ++s) {
            const double expected = counted * double(6 - std::abs(s - 7)) / 36.0;
            chi += (sums[size_t(s)] - expected) * (sums[size_t(s)] - expected) / expected;
        }
        state.counters["median_s"] = seconds[seconds.size() / 2];
        state.counters["p99_s"] = seconds[seconds.size() * 99 / 100];
        state.counters["corrected_pct"] = 100.0 * corrected / dice;
        state.counters["unread_at_rest"] = unread;
        state.counters["chi_square"] = chi;
        for (int s = 2; s <= 12; ++s) state.counters["sum" + std::to_string(s)] = sums[size_t(s)];
        for (int f = 1; f <= 6; ++f) state.counters["face" + std::to_string(f)] = faces[size_t(f)];
    }
}
BENCHMARK(BM_DiceTenThousandThrows)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
